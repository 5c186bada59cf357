// Axis-aligned rectangles, in whatever space the caller states: reference
// units for layout, viewport pixels for drawing.
#pragma once

#include <algorithm>

#include "engine/base/math.h"

namespace lw {

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the far edges so neighbouring rects never share a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Top(); }
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }
    bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.Right(), b.Right());
    const float top = std::min(a.Top(), b.Top());
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace lw
