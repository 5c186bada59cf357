// Draw-list translation. Glyph quads arrive relative to their text box's
// bottom-left, like the interface's rectangles, so placing them is an offset.
#include "engine/ui_render/ui_renderer.h"

#include <array>
#include <cmath>

namespace lw {
namespace {

// Only alpha is scaled; red, green and blue are not premultiplied.
Color ToVertexColor(const Rgba& c, float alpha) {
    Color out = ToColor(c);
    out.a *= alpha;
    return out;
}

// An axis-aligned quad as its corners: bottom-left, bottom-right, top-right, top-left.
using Corners = std::array<OverlayVertex, 4>;

// Interpolates along the bottom edge (corners 0 to 1) and the top edge (3 to 2) by tx, then
// between the two by ty. The same weights serve position, texture coordinates and colour, which
// keeps them in step when a quad is cut.
OverlayVertex Bilinear(const Corners& q, float tx, float ty) {
    auto mix = [&](auto OverlayVertex::*field) {
        const auto bottom = q[0].*field + (q[1].*field - q[0].*field) * tx;
        const auto top = q[3].*field + (q[2].*field - q[3].*field) * tx;
        return bottom + (top - bottom) * ty;
    };
    return {mix(&OverlayVertex::position), mix(&OverlayVertex::uv), mix(&OverlayVertex::colour)};
}

// Cuts the quad to the clip rectangle (scroll lists), carrying texture
// coordinates and colours along; false when nothing is left.
bool ClipCorners(Corners& q, const Rect& clip) {
    // Corners 0 and 2 stand for the whole quad, which holds only while it is axis-aligned and
    // ordered from bottom-left to top-right.
    const float x0 = q[0].position.x, y0 = q[0].position.y, x1 = q[2].position.x, y1 = q[2].position.y;
    const float cx0 = std::max(x0, clip.x), cy0 = std::max(y0, clip.y);
    const float cx1 = std::min(x1, clip.Right()), cy1 = std::min(y1, clip.Top());
    // Also rejects quads of no width or height, so the divisions below never see zero.
    if (cx0 >= cx1 || cy0 >= cy1) return false;
    if (cx0 == x0 && cy0 == y0 && cx1 == x1 && cy1 == y1) return true;
    const float w = x1 - x0, h = y1 - y0;
    // The cut edges as fractions of the quad: with x from 0 to 100 and a clip starting at 25, tx0
    // is 0.25, and a u range of 0 to 1 then starts at 0.25.
    const float tx0 = (cx0 - x0) / w, tx1 = (cx1 - x0) / w, ty0 = (cy0 - y0) / h, ty1 = (cy1 - y0) / h;
    // All four corners are computed from the old quad before the assignment replaces it.
    q = {Bilinear(q, tx0, ty0), Bilinear(q, tx1, ty0), Bilinear(q, tx1, ty1), Bilinear(q, tx0, ty1)};
    return true;
}

TextStyle StyleOf(int fontId, float size, float wrapWidth, bool rich) {
    TextStyle style;
    style.font = fontId;
    // Rounds to whole pixels and never below one: 23.6 becomes 24, and 0.4 becomes 1 rather than
    // 0.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    style.boxWidth = wrapWidth;
    style.wordWrap = wrapWidth > 0.0f;
    style.markup = rich;
    return style;
}

}  // namespace

UiRenderer::UiRenderer(TextSystem& text, Renderer* renderer) : text_(text), renderer_(renderer) {}

// The page textures belong to this object, so the renderer has to outlive it.
UiRenderer::~UiRenderer() {
    if (!renderer_) return;
    for (TextureHandle page : atlasPages_) renderer_->DestroyTexture(page);
}

// Shares StyleOf with AddText, so measuring and drawing round the font size alike.
Vec2 UiRenderer::Measure(std::string_view text, int fontId, float size, float wrapWidth, bool rich) const {
    const TextSize s = text_.Measure(text, StyleOf(fontId, size, wrapWidth, rich));
    return {s.width, s.height};
}

// Items are appended in list order, which keeps later ones after earlier ones in the overlay. The
// atlas is uploaded once at the end, after every text has been laid out.
void UiRenderer::Build(const ui::DrawList& list, Overlay& overlay) {
    for (const ui::DrawItem& item : list) {
        if (const auto* quad = std::get_if<ui::DrawQuad>(&item)) AddImage(*quad, overlay);
        else AddText(std::get<ui::DrawText>(item), overlay);
    }
    UploadAtlas();
}

void UiRenderer::AddImage(const ui::DrawQuad& quad, Overlay& overlay) {
    if (quad.color.a <= 0.0f || quad.fillAmount <= 0.0f) return;
    // An empty or unregistered sprite name leaves the default here: no texture, just the plain
    // colour.
    Sprite sprite;
    if (!quad.sprite.empty())
        if (auto it = sprites_.find(quad.sprite); it != sprites_.end()) sprite = it->second;
    // Slicing needs both a corner size from the item and a corner share from the sprite, and no
    // fill; otherwise the sprite is stretched over the rect.
    if (quad.slice > 0.0f && sprite.corner > 0.0f && quad.fillMethod == ui::FillMethod::None) {
        AddSliced(quad, sprite, overlay);
        return;
    }
    OverlayRect rect{quad.rect.x, quad.rect.y, quad.rect.width, quad.rect.height};
    UvRect uv = sprite.uv;
    const float fill = std::clamp(quad.fillAmount, 0.0f, 1.0f);
    switch (quad.fillMethod) {
        case ui::FillMethod::None: break;
        case ui::FillMethod::Horizontal:
            // Rect and texture range shrink together, so the image is cropped, not squeezed. At a
            // fill of 0.25, a 200 wide rect becomes 50 wide and u runs from 0 to 0.25.
            rect.width *= fill;
            uv.bottomRight.x = uv.topLeft.x + (uv.bottomRight.x - uv.topLeft.x) * fill;
            break;
        case ui::FillMethod::Vertical:
            // Grows from the bottom: rect.y stays put while the top edge comes down, and the
            // texture's top follows. At 0.25, a v range of 0 to 1 becomes 0.75 to 1.
            rect.height *= fill;
            uv.topLeft.y = uv.bottomRight.y - (uv.bottomRight.y - uv.topLeft.y) * fill;
            break;
        case ui::FillMethod::Radial:
            // Rings are never cut by a list; one wholly outside is dropped.
            if (rect.x >= quad.clip.Right() || rect.x + rect.width <= quad.clip.x || rect.y >= quad.clip.Top() ||
                rect.y + rect.height <= quad.clip.y)
                return;
            overlay.AddRadialFill(sprite.texture, rect, quad.color, fill, true, uv);
            return;
    }
    // Texture v grows downward, so the bottom edge samples bottomRight.y.
    Corners q{OverlayVertex{{rect.x, rect.y}, {uv.topLeft.x, uv.bottomRight.y}, quad.color},
              OverlayVertex{{rect.x + rect.width, rect.y}, {uv.bottomRight.x, uv.bottomRight.y}, quad.color},
              OverlayVertex{{rect.x + rect.width, rect.y + rect.height}, {uv.bottomRight.x, uv.topLeft.y}, quad.color},
              OverlayVertex{{rect.x, rect.y + rect.height}, {uv.topLeft.x, uv.topLeft.y}, quad.color}};
    if (ClipCorners(q, quad.clip)) overlay.AddQuad(sprite.texture, q[0], q[1], q[2], q[3]);
}

void UiRenderer::AddSliced(const ui::DrawQuad& quad, const Sprite& sprite, Overlay& overlay) {
    const Rect& r = quad.rect;
    const UvRect& uv = sprite.uv;
    // The corner share is relative to the sprite's own texture range, not the whole texture: a
    // range 0.5 wide with a corner of 0.25 gives a du of 0.125.
    const float du = (uv.bottomRight.x - uv.topLeft.x) * sprite.corner;
    const float dv = (uv.bottomRight.y - uv.topLeft.y) * sprite.corner;
    // Column and row edges, left to right and bottom to top; texture v grows downward.
    const std::array<float, 4> xs{r.x, r.x + quad.slice, r.Right() - quad.slice, r.Right()};
    // ys climbs from the bottom while vs starts at the texture's bottom edge, so equal indices
    // name the same row edge.
    const std::array<float, 4> ys{r.y, r.y + quad.slice, r.Top() - quad.slice, r.Top()};
    const std::array<float, 4> us{uv.topLeft.x, uv.topLeft.x + du, uv.bottomRight.x - du, uv.bottomRight.x};
    const std::array<float, 4> vs{uv.bottomRight.y, uv.bottomRight.y - dv, uv.topLeft.y + dv, uv.topLeft.y};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t col = 0; col < 3; ++col) {
            // Drops cells without area. A rect 40 wide with a slice of 20 has its edges at 0, 20,
            // 20 and 40, so the middle column vanishes and the corners meet.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            Corners q{OverlayVertex{{xs[col], ys[row]}, {us[col], vs[row]}, quad.color},
                      OverlayVertex{{xs[col + 1], ys[row]}, {us[col + 1], vs[row]}, quad.color},
                      OverlayVertex{{xs[col + 1], ys[row + 1]}, {us[col + 1], vs[row + 1]}, quad.color},
                      OverlayVertex{{xs[col], ys[row + 1]}, {us[col], vs[row + 1]}, quad.color}};
            if (ClipCorners(q, quad.clip)) overlay.AddQuad(sprite.texture, q[0], q[1], q[2], q[3]);
        }
}

void UiRenderer::AddText(const ui::DrawText& text, Overlay& overlay) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    TextStyle style = StyleOf(text.fontId, text.pixelSize, text.wrapWidth, text.rich);
    // StyleOf put the wrap width here; the layout box is the text's rect instead, since alignment
    // works within it. Whether to wrap still depends on wrapWidth.
    style.boxWidth = text.rect.width;
    style.boxHeight = text.rect.height;
    style.wordWrap = text.wrapWidth > 0.0f;
    style.hAlign = text.align.horizontal;
    style.vAlign = text.align.vertical;
    // Laid out fully opaque; the text's alpha is applied to each glyph corner below, so it fades
    // whatever colours the layout gave them and is not counted twice.
    style.color = ToRgba(Vec4(Vec3(text.color), 1.0f));
    style.gradient = text.gradient;
    // scratch_ is reused from text to text, so its quads hold only until the next layout.
    text_.Layout(text.text, style, scratch_);
    const float alpha = text.color.a;
    for (const GlyphQuad& g : scratch_.quads) {
        // Without a renderer atlasPages_ stays empty, and glyphs are still added, with an empty
        // handle.
        const TextureHandle page =
            g.page < static_cast<int>(atlasPages_.size()) ? atlasPages_[static_cast<std::size_t>(g.page)] : TextureHandle{};
        const float x0 = text.rect.x + g.x0, x1 = text.rect.x + g.x1;
        const float y0 = text.rect.y + g.y0, y1 = text.rect.y + g.y1;
        Corners q{OverlayVertex{{x0, y0}, {g.u0, g.v0}, ToVertexColor(g.colors[0], alpha)},
                  OverlayVertex{{x1, y0}, {g.u1, g.v0}, ToVertexColor(g.colors[1], alpha)},
                  OverlayVertex{{x1, y1}, {g.u1, g.v1}, ToVertexColor(g.colors[2], alpha)},
                  OverlayVertex{{x0, y1}, {g.u0, g.v1}, ToVertexColor(g.colors[3], alpha)}};
        if (ClipCorners(q, text.clip)) overlay.AddQuad(page, q[0], q[1], q[2], q[3]);
    }
}

// Keeps atlasPages_ parallel to the atlas: the texture at an index holds the page of that number,
// which AddText relies on. Pages are therefore only ever appended, in order.
void UiRenderer::UploadAtlas() {
    if (!renderer_) return;
    GlyphAtlas& atlas = text_.Atlas();
    const int size = atlas.PageSize();
    for (int page = 0; page < atlas.PageCount(); ++page) {
        if (page >= static_cast<int>(atlasPages_.size())) {
            // A new page goes up whole, so its dirty mark is cleared and no partial update
            // follows.
            atlasPages_.push_back(renderer_->CreateTexture(size, size, TextureFormat::R8, atlas.PagePixels(page)));
            atlas.ClearDirty(page);
            continue;
        }
        const AtlasRect dirty = atlas.DirtyRect(page);
        if (dirty.Empty()) continue;
        // Whole rows of the dirty band: the page is stored row by row.
        const auto pixels = atlas.PagePixels(page);
        // Offsets count pixels, one byte each in R8. With a page size of 512 and dirty rows 10 up
        // to 14, from is 5120 and count is 2048.
        const std::size_t from = static_cast<std::size_t>(dirty.y0) * static_cast<std::size_t>(size);
        const std::size_t count = static_cast<std::size_t>(dirty.y1 - dirty.y0) * static_cast<std::size_t>(size);
        renderer_->UpdateTexture(atlasPages_[static_cast<std::size_t>(page)], 0, dirty.y0, size, dirty.y1 - dirty.y0,
                                 pixels.subspan(from, count));
        // Cleared only after the upload; otherwise the same rows would be sent again on the next
        // Build.
        atlas.ClearDirty(page);
    }
}

}  // namespace lw
