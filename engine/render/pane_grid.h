// A material's grid of panes (building windows), drawn by the scene's
// fragment shader instead of a face for every pane.
#pragma once

#include "engine/base/math.h"

namespace lw {

// Panes laid over an untextured mesh by its texture coordinates: where a
// vertex's uv is not negative, each whole unit of uv is one cell with a pane
// from `pane`.xy to `pane`.zw within it, in `colour`, or in `litColour` for
// about `litShare` of the cells; lit like the face under it.
struct PaneGrid {
    Vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4 litColour{1.0f};
    Vec4 pane{0.25f, 0.25f, 0.75f, 0.75f};
    float litShare = 0.0f;
    bool operator==(const PaneGrid&) const = default;
};

}  // namespace lw
