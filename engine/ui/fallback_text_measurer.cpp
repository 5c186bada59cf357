// A font-free text measure, so layout and auto-sizing run headless.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/text_measurer.h"
#include "engine/base/utf8.h"

namespace lw::ui {
namespace {

// Drops "<...>" tags; a lone '<' without a closing '>' stays visible.
std::string StripTags(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                // The loop's own increment then steps past the '>'.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

Vec2 FallbackTextMeasurer::Measure(std::string_view text, int, float size, float wrapWidth, bool rich) const {
    const std::string plain = rich ? StripTags(text) : std::string(text);
    // Every character counts as half the size wide, and a wrapped line holds at least one. At size
    // 20 and a wrap width of 95 a line takes 9, so 20 characters make 3 lines and measure 90 by
    // 72.
    const float advance = size * 0.5f;
    const std::size_t perLine =
        wrapWidth > 0.0f ? std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(wrapWidth / advance))) : 0;
    std::size_t lines = 0;
    std::size_t widest = 0;
    std::size_t start = 0;
    // The bound includes the end, so an empty text, or the part after a closing '\n', still counts
    // as a line.
    while (start <= plain.size()) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        const std::size_t length = CountCodePoints(std::string_view(plain).substr(start, end - start));
        // Rounds up by character count, ignoring word boundaries; an empty line still takes one.
        const std::size_t wrapped = perLine > 0 ? std::max<std::size_t>(1, (length + perLine - 1) / perLine) : 1;
        lines += wrapped;
        widest = std::max(widest, perLine > 0 ? std::min(length, perLine) : length);
        start = end + 1;
    }
    return {static_cast<float>(widest) * advance, static_cast<float>(lines) * size * 1.2f};
}

}  // namespace lw::ui
