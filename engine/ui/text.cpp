// Text widgets: auto-sizing against the measurer and the text draw item.
#include <cmath>

#include "engine/ui/widgets.h"

namespace lw::ui {

// Works in layout units, before any scale; Draw turns the resolved size into pixels.
void Text::Resolve(const LayoutContext& context) {
    const Rect& r = LayoutRect();
    const FitKey key{style.fontId, style.fontSize, minFontSize, r.width, r.height, style.wrap, style.rich};
    if (!autoSize || !context.measurer) {
        resolvedSize_ = style.fontSize;
        overflows_ = false;
        // Forgets the last fit, so it is not taken as current once auto-sizing is on again.
        fitted_ = {};
        fittedContent_.clear();
        return;
    }
    // Layout runs more than once a frame, and this spares measuring a text whose box, style and
    // content are unchanged.
    if (key == fitted_ && content == fittedContent_) return;

    const float wrapWidth = style.wrap ? r.width : 0.0f;
    auto fits = [&](float s) {
        const Vec2 m = context.measurer->Measure(content, style.fontId, s, wrapWidth, style.rich);
        return m.x <= r.width + 0.001f && m.y <= r.height + 0.001f;
    };
    // Largest whole size in [min, fontSize] that fits, found by bisection
    // because each measure may shape the whole string.
    const float top = style.fontSize;
    // A minimum above the style's size must not enlarge the text, so the style's size wins.
    const float bottom = std::min(minFontSize, top);
    overflows_ = false;
    if (fits(top)) {
        resolvedSize_ = top;
    } else {
        float best = bottom;
        int lo = static_cast<int>(std::ceil(bottom));
        // The top size has already failed, so the search starts at the whole number below it: 19
        // for 20, 20 for 20.5. If 14 is the largest that fits between 10 and 20, it tries 14
        // (fits), 17 (too big), 15 (too big) and ends with 14.
        int hi = static_cast<int>(std::ceil(top)) - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(static_cast<float>(mid))) {
                best = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        resolvedSize_ = best;
        // best equals bottom both when nothing fitted and when only the smallest size did, so one
        // more measure tells them apart.
        overflows_ = best == bottom && !fits(bottom);
    }
    fitted_ = key;
    fittedContent_ = content;
}

void Text::Draw(DrawList& out, float alpha) const {
    if (content.empty()) return;
    const Rect& r = ScreenRect();
    DrawText item;
    item.text = content;
    item.fontId = style.fontId;
    item.pixelSize = resolvedSize_ * LayoutTransform().scale.y;
    item.color = style.color;
    item.color.a *= alpha;
    item.align = style.align;
    item.wrapWidth = style.wrap ? r.width : 0.0f;
    item.rect = r;
    item.rich = style.rich;
    if (gradient) {
        // Fades a copy, leaving the widget's own gradient as it was set.
        Gradient g = *gradient;
        g.top.a *= alpha;
        g.bottom.a *= alpha;
        item.gradient = g;
    }
    item.clip = ClipRect();
    out.emplace_back(std::move(item));
}

}  // namespace lw::ui
