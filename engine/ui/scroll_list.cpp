// Scroll lists: the moving content rect and dragging it.
#include <algorithm>
#include <cmath>

#include "engine/ui/widgets.h"

namespace lw::ui {

float ScrollList::MaxScroll() const {
    const Rect& r = LayoutRect();
    return std::max(0.0f, contentSize - (vertical ? r.height : r.width));
}

void ScrollList::SetScrollPosition(float position) { scroll_ = std::clamp(position, 0.0f, MaxScroll()); }

void ScrollList::Resolve(const LayoutContext&) { scroll_ = std::clamp(scroll_, 0.0f, MaxScroll()); }

Rect ScrollList::ChildArea() const {
    const Rect& r = LayoutRect();
    if (vertical) return {r.x, r.Top() + scroll_ - contentSize, r.width, contentSize};
    return {r.x - scroll_, r.y, contentSize, r.height};
}

void ScrollList::PointerDown(Vec2 p, Notifications&) {
    dragStart_ = p;
    dragStartScroll_ = scroll_;
}

void ScrollList::PointerMove(Vec2 p, Notifications&) {
    const Vec2 pixels = LayoutTransform().scale;
    const Vec2 moved = p - dragStart_;
    // Content follows the finger: up or left shows what lies further on.
    const float delta = vertical ? moved.y / pixels.y : -moved.x / pixels.x;
    if (!std::isfinite(delta)) return;
    SetScrollPosition(dragStartScroll_ + delta);
}

}  // namespace lw::ui
