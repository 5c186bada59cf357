// Binding clip curves to widget scale and alpha, and clip events to methods.
#include "game/core/widget_animator.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"

namespace lw {

// Lets a named animator controller drive interface widgets. Awake looks the controller up, then
// builds the target and the animator that works through it; Update advances that animator. The
// target turns a path and property name into a setter and passes clip events on to the owner's
// behaviours. Without a controller the animator stays empty: updates do nothing and triggers
// report false.
class WidgetAnimationTarget final : public AnimationTarget {
public:
    WidgetAnimationTarget(GameObject& owner, ui::Widget& root, ui::Widget* scaled)
        : owner_(owner.Ref()), root_(root), scaled_(scaled) {}

    // An unknown path or property yields an empty setter. The setters hold plain widget pointers,
    // so the widgets must outlive them.
    PropertySetter ResolveProperty(const std::string& path, const std::string& property) override {
        ui::Widget* node = path.empty() ? &root_ : root_.FindChild(path);
        if (!node) return {};
        if (property == "scale") {
            // Only the root's scale is redirected to the inner box; its alpha still goes to the
            // root itself.
            ui::Widget* target = path.empty() && scaled_ ? scaled_ : node;
            return [target](float v) { target->scale = Vec2(v); };
        }
        if (property == "alpha") return [node](float v) { node->alpha = v; };
        return {};
    }

    void OnAnimationEvent(const std::string& method, const AnimationEventArg&) override {
        GameObject* owner = owner_.Get();
        if (!owner) return;
        for (const auto& b : owner->Behaviours())
            if (b->HasMethod(method)) {
                // The first behaviour with the method takes the event. Returning at once also
                // keeps the loop from walking on over a list the method may have changed.
                b->CallMethod(method);
                return;
            }
        LogWarn("animation event " + method + " has no method on " + owner->Name());
    }

private:
    ObjectRef owner_;
    ui::Widget& root_;
    ui::Widget* scaled_;
};

WidgetAnimator::WidgetAnimator(std::string controller, ui::Widget& root, ui::Widget* scaled)
    : controllerName_(std::move(controller)), root_(root), scaled_(scaled) {}

// Defined here because the unique_ptr member needs the complete WidgetAnimationTarget to delete
// it.
WidgetAnimator::~WidgetAnimator() = default;

void WidgetAnimator::Awake() {
    auto controller = SharedAnimations().Controller(controllerName_);
    if (!controller) {
        LogWarn("no animator controller " + controllerName_ + " for " + Object().Name());
        return;
    }
    // The target must exist before the animator, which is given a reference to it. Being declared
    // first in the class, it is also destroyed last.
    target_ = std::make_unique<WidgetAnimationTarget>(Object(), root_, scaled_);
    animator_.emplace(controller, SharedAnimations(), *target_);
    animator_->updateMode = AnimatorUpdateMode::Unscaled;
}

void WidgetAnimator::OnEnable() {
    // A dialog hidden mid-animation comes back whole; an opening trigger
    // fired right after showing it still plays from its first key.
    root_.alpha = 1.0f;
    (scaled_ ? scaled_ : &root_)->scale = Vec2(1.0f);
    // Scale and alpha are restored even when there is no animator to reset.
    if (animator_) animator_->Reset();
}

void WidgetAnimator::Update() {
    if (animator_) animator_->Update(GetWorld().GetClock().UnscaledDeltaTime());
}

bool WidgetAnimator::SetTrigger(const std::string& name) {
    if (animator_ && animator_->SetTrigger(name)) return true;
    LogWarn("animator of " + Object().Name() + " has no trigger " + name);
    return false;
}

bool WidgetAnimator::IsInState(const std::string& name) const { return animator_ && animator_->IsInState(name); }

}  // namespace lw
