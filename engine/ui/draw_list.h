// What the interface asks the renderer and the text engine to draw, in draw
// order, in viewport pixels with the origin at the viewport's bottom-left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/align.h"
#include "engine/base/colour.h"
#include "engine/base/rect.h"

namespace lw::ui {

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial };

struct TextAlign {
    HAlign horizontal = HAlign::Center;
    VAlign vertical = VAlign::Middle;
    bool operator==(const TextAlign&) const = default;
};

struct DrawQuad {
    Rect rect;
    std::string sprite;  // empty: a plain coloured rectangle
    Color color{1.0f};   // alpha already multiplied down the tree
    // Horizontal fills from the left, vertical from the bottom, radial
    // clockwise from the top.
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    // Nine-slice: corners `slice` pixels wide keep their shape, edges and
    // centre stretch (0: the sprite stretches whole). Only with FillMethod::None.
    float slice = 0.0f;
    Rect clip;  // scissor; always set
};

struct DrawText {
    std::string text;
    int fontId = 0;
    float pixelSize = 0.0f;
    Color color{1.0f};
    TextAlign align;
    float wrapWidth = 0.0f;  // 0: no wrapping
    Rect rect;
    bool rich = false;  // "<color=...>" markup for the text engine to parse
    std::optional<Gradient> gradient;
    Rect clip;
};

using DrawItem = std::variant<DrawQuad, DrawText>;
using DrawList = std::vector<DrawItem>;

}  // namespace lw::ui
