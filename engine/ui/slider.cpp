// Sliders: value keeping, dragging along the bar, and the bar's three quads.
#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.h"

namespace lw::ui {

// The two ends are ordered first because std::clamp needs lo <= hi, so a slider running from 10
// down to 0 is kept in range too. In the default rounding mode nearbyint sends ties to the even
// number: 2.5 becomes 2.
float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::nearbyint(v) : v;
}

// With reversed ends both differences are negative and the fraction still comes out right:
// minValue 10, maxValue 0 and value 8 give -2 / -10 = 0.2. Equal ends would divide by zero, so
// they give 0.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamped(v); }

// Compares after clamping, so a request that lands on the present value stays silent. The callback
// runs at once here, while DragTo queues it.
void Slider::SetValue(float v) {
    const float old = value_;
    value_ = Clamped(v);
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

void Slider::PointerDown(Vec2 p, Notifications& out) { DragTo(p, out); }

void Slider::PointerMove(Vec2 p, Notifications& out) { DragTo(p, out); }

void Slider::DragTo(Vec2 p, Notifications& out) {
    const Rect& r = ScreenRect();
    if (r.width <= 0.0f) return;
    // A bar at x 100, 200 wide, touched at x 150 gives t = 0.25; on a range of 0 to 10 that is
    // 2.5.
    const float t = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    const float old = value_;
    value_ = Clamped(minValue + t * (maxValue - minValue));
    // Callback and value are copied into the closure, so the queued call needs nothing from the
    // slider when it finally runs.
    if (value_ != old && onValueChanged) out.push_back([callback = onValueChanged, v = value_] { callback(v); });
}

void Slider::Draw(DrawList& out, float alpha) const {
    Image::Draw(out, alpha);
    const Rect& r = ScreenRect();
    const float t = NormalizedValue();
    if (!fillSprite.empty()) {
        DrawQuad fill;
        fill.rect = r;
        fill.sprite = fillSprite;
        fill.color = fillColor;
        fill.color.a *= alpha;
        fill.fillMethod = FillMethod::Horizontal;
        fill.fillAmount = t;
        fill.clip = ClipRect();
        out.emplace_back(std::move(fill));
    }
    if (!handleSprite.empty()) {
        const Vec2 pixels = LayoutTransform().scale;
        // Unless both sides of handleSize are positive, the handle is a square as tall as the bar.
        const Vec2 extent = handleSize.x > 0.0f && handleSize.y > 0.0f ? handleSize * pixels : Vec2(r.height);
        DrawQuad handle;
        // The handle's centre sits at t, so at either end half of it reaches past the bar.
        handle.rect = {r.x + t * r.width - extent.x * 0.5f, r.y + (r.height - extent.y) * 0.5f, extent.x, extent.y};
        handle.sprite = handleSprite;
        handle.color = handleColor;
        handle.color.a *= alpha;
        handle.clip = ClipRect();
        out.emplace_back(std::move(handle));
    }
}

}  // namespace lw::ui
