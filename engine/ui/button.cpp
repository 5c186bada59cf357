// Buttons: press, release and click, with pressed and disabled looks.
#include "engine/ui/widgets.h"

namespace lw::ui {
namespace {

// Turns pointer events into state and queued callbacks: a press sets the held state, moves update
// whether the pointer is inside, and a release or cancel clears both. Callbacks are appended to
// the caller's list, not run here.
void Notify(const std::function<void()>& callback, Notifications& out) {
    if (callback) out.push_back(callback);
}

}  // namespace

void Button::PointerDown(Vec2, Notifications& out) {
    held_ = true;
    inside_ = true;
    Notify(onPress, out);
}

void Button::PointerMove(Vec2 p, Notifications&) { inside_ = HitContains(p); }

void Button::PointerUp(Vec2 p, Notifications& out) {
    const bool inside = HitContains(p);
    held_ = inside_ = false;
    Notify(onRelease, out);
    if (inside && ActiveInHierarchy() && InteractableInHierarchy()) {
        ++clicks_;
        Notify(onClick, out);
    }
}

void Button::PointerCancel(Notifications& out) {
    // After a release nothing is held, so a late cancel does not report a second release.
    if (!held_) return;
    held_ = inside_ = false;
    Notify(onRelease, out);
}

Vec2 Button::LayoutScale() const { return IsPressed() ? scale * pressedScale : scale; }

void Button::Draw(DrawList& out, float alpha) const {
    const Color tint = !InteractableInHierarchy() ? disabledTint : IsPressed() ? pressedTint : Color(1.0f);
    DrawImage(out, alpha, tint);
}

}  // namespace lw::ui
