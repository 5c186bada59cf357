// The engine's two colour forms, linear floats for drawing and tinting and
// 8-bit channels for text markup and glyph vertices, and the one conversion
// between them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/math.h"

namespace lw {

using Color = Vec4;  // linear 0..1, alpha last

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline Rgba ToRgba(const Color& c) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

inline Color ToColor(const Rgba& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Vertical colour gradient across a text, top to bottom.
struct Gradient {
    Color top{1.0f};
    Color bottom{1.0f};
};

}  // namespace lw
