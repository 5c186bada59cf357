// Geometry of the 2D overlay: quads, triangles and radial fills, grouped in
// runs of one texture each.
#include "engine/render/overlay.h"

#include <algorithm>
#include <cmath>

namespace lw {
namespace {

// Collects 2D triangles into one vertex list, one index list and a list of runs that tell which
// texture covers which stretch of indices. Before adding indices, the quad and triangle methods
// call ExtendRun, which grows the last run while the texture stays the same and otherwise opens a
// new one. Positions within a rect become vertices here, with v flipped because rects count up
// from the bottom and images down from the top.
OverlayVertex At(const OverlayRect& r, const UvRect& uv, const Vec4& colour, float sx, float sy) {
    // sx, sy run from 0 to 1 across the rect, from its bottom-left corner.
    OverlayVertex v;
    v.position = {r.x + sx * r.width, r.y + sy * r.height};
    v.uv = {glm::mix(uv.topLeft.x, uv.bottomRight.x, sx), glm::mix(uv.bottomRight.y, uv.topLeft.y, sy)};
    v.colour = colour;
    return v;
}

}  // namespace

void Overlay::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

void Overlay::ExtendRun(TextureHandle texture, std::uint32_t indexCount) {
    if (!runs_.empty() && runs_.back().texture == texture)
        runs_.back().indexCount += indexCount;
    else
        runs_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), indexCount});
}

void Overlay::AddQuad(TextureHandle texture, const OverlayRect& rect, const Vec4& colour, const UvRect& uv) {
    AddQuad(texture, At(rect, uv, colour, 0, 0), At(rect, uv, colour, 0, 1), At(rect, uv, colour, 1, 1),
            At(rect, uv, colour, 1, 0));
}

void Overlay::AddQuad(TextureHandle texture, const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c,
                      const OverlayVertex& d) {
    // This comes before the indices go in, as a new run starts at the current index count: two
    // quads on one texture make a run of 12 from 0, and the next texture starts at 12.
    ExtendRun(texture, 6);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Overlay::AddTriangle(TextureHandle texture, const OverlayVertex& a, const OverlayVertex& b,
                          const OverlayVertex& c) {
    ExtendRun(texture, 3);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void Overlay::AddRadialFill(TextureHandle texture, const OverlayRect& rect, const Vec4& colour, float fill,
                            bool clockwise, const UvRect& uv) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    // Work in the rect's own square (-1..1 on both axes) with angles measured
    // clockwise from straight up, so corners sit at 45, 135, 225 and 315 degrees.
    const float sweep = fill * 360.0f;
    const float side = clockwise ? 1.0f : -1.0f;
    std::vector<Vec2> outline{{0.0f, 1.0f}};
    const Vec2 corners[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    // The strict test leaves out a corner the sweep just reaches, since the end point lands there
    // anyway. A fill of 0.25 sweeps 90 degrees: it passes only the corner at 45 and ends at (1,
    // 0), giving two triangles.
    for (int i = 0; i < 4; ++i)
        if (45.0f + 90.0f * static_cast<float>(i) < sweep) outline.push_back(corners[i]);
    const float a = glm::radians(sweep);
    const Vec2 dir(std::sin(a), std::cos(a));
    outline.push_back(dir / std::max(std::fabs(dir.x), std::fabs(dir.y)));

    // A counter-clockwise fill mirrors x before the UV is worked out, so the shape is mirrored but
    // the picture is not.
    const auto vertex = [&](const Vec2& p) { return At(rect, uv, colour, 0.5f + 0.5f * side * p.x, 0.5f + 0.5f * p.y); };
    const OverlayVertex centre = vertex({0, 0});
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) AddTriangle(texture, centre, vertex(outline[i]), vertex(outline[i + 1]));
}

}  // namespace lw
