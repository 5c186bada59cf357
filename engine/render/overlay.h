// The 2D overlay of a frame: textured, per-vertex coloured triangles in the
// viewport's pixels (origin bottom-left), drawn in submission order. Built on
// the CPU, so UI layout can be checked headless.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/handles.h"

namespace lw {

struct OverlayVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 colour{1.0f};
};

// x, y is the bottom-left corner, in pixels.
struct OverlayRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Texture coordinates of a quad's top-left and bottom-right corners; (0,0)
// is the image's top-left.
struct UvRect {
    Vec2 topLeft{0.0f, 0.0f};
    Vec2 bottomRight{1.0f, 1.0f};
};

// A run of consecutive triangles on one texture: one draw call.
struct OverlayRun {
    TextureHandle texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Overlay {
public:
    void Clear();

    void AddQuad(TextureHandle texture, const OverlayRect& rect, const Vec4& colour, const UvRect& uv = {});
    // Any four corners, in order around the quad (for rotated images and glyphs).
    void AddQuad(TextureHandle texture, const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c,
                 const OverlayVertex& d);
    void AddTriangle(TextureHandle texture, const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c);
    // The part of the quad swept from its top centre by `fill` (0..1) of a full
    // turn around its centre, as rings and round timers fill.
    void AddRadialFill(TextureHandle texture, const OverlayRect& rect, const Vec4& colour, float fill,
                       bool clockwise = true, const UvRect& uv = {});

    const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<OverlayRun>& Runs() const { return runs_; }
    bool Empty() const { return indices_.empty(); }

private:
    void ExtendRun(TextureHandle texture, std::uint32_t indexCount);

    std::vector<OverlayVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<OverlayRun> runs_;
};

}  // namespace lw
