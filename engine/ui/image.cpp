// Image widgets: sprite quads, fills and aspect fitting.
#include <algorithm>

#include "engine/ui/widgets.h"

namespace lw::ui {

// Builds one quad from the widget's colour, screen rectangle and fill, and appends it unless it is
// fully transparent. Buttons go through the same DrawImage with a tint of their own.
void Image::Draw(DrawList& out, float alpha) const { DrawImage(out, alpha, Color(1.0f)); }

void Image::DrawImage(DrawList& out, float alpha, const Color& tint) const {
    DrawQuad quad;
    quad.color = color * tint;
    quad.color.a *= alpha;
    if (quad.color.a <= 0.0f) return;
    quad.rect = ScreenRect();
    if (preserveAspect && spriteAspect > 0.0f && !quad.rect.Empty()) {
        const Rect r = quad.rect;
        // The largest rectangle of that aspect inside r, then centred: 200 by 100 at 1.5 gives 150
        // by 100, moved 25 to the right.
        const float width = std::min(r.width, r.height * spriteAspect);
        const float height = width / spriteAspect;
        quad.rect = {r.x + (r.width - width) * 0.5f, r.y + (r.height - height) * 0.5f, width, height};
    }
    quad.sprite = sprite;
    quad.fillMethod = fillMethod;
    quad.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    const float pixelsPerUnit = LayoutRect().height > 0.0f ? ScreenRect().height / LayoutRect().height : 1.0f;
    // Capped at half a side so that opposite corners cannot overlap.
    quad.slice = std::min({slice * pixelsPerUnit, quad.rect.width * 0.5f, quad.rect.height * 0.5f});
    quad.clip = ClipRect();
    out.emplace_back(std::move(quad));
}

}  // namespace lw::ui
