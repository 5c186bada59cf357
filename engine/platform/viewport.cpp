// Letterboxing of the portrait game inside a window of any shape.
#include "engine/platform/platform.h"

namespace lw {

PixelRect LetterboxViewport(PixelSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return {};
    // Integer cross-multiplication keeps exact shapes exact (no float drift).
    const long long w = screen.width;
    const long long h = screen.height;
    PixelRect r;
    if (w * kReferenceHeight > h * kReferenceWidth) {
        r.height = screen.height;
        r.width = static_cast<int>(h * kReferenceWidth / kReferenceHeight);
    } else {
        r.width = screen.width;
        r.height = static_cast<int>(w * kReferenceHeight / kReferenceWidth);
    }
    r.x = (screen.width - r.width) / 2;
    r.y = (screen.height - r.height) / 2;
    return r;
}

}  // namespace lw
