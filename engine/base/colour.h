// The engine's two colour forms: linear floats for drawing and tinting, and
// 8-bit channels for text markup and glyph vertices.
#pragma once

#include <cstdint>

#include "engine/base/math.h"

namespace lw {

using Color = Vec4;  // linear 0..1, alpha last

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace lw
