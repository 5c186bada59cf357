// Binding clip curves to widget properties and clip events to behaviour
// methods; the animator advances on unscaled time.
#include "engine/ui_anim/ui_anim.h"

#include <algorithm>
#include <string_view>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"
#include "engine/scene_ui/scene_ui.h"

namespace lw {
namespace {

// Only direct children are searched, and inactive ones count too. Where siblings share a name, the
// first in child order wins, so animated widgets need distinct names under their parent.
ui::Widget* DirectChild(ui::Widget& parent, std::string_view name) {
    for (const auto& child : parent.Children())
        if (child->name == name) return child.get();
    return nullptr;
}

}  // namespace

// Walks one name at a time: "box/title" looks up "box" under the root, then "title" under that.
// The empty path skips the loop and yields the root itself, and a missing name ends the walk with
// nullptr.
ui::Widget* UiAnimationTarget::Find(const std::string& path) const {
    ui::Widget* at = &root_;
    std::string_view rest = path;
    while (at && !rest.empty()) {
        const auto slash = rest.find('/');
        at = DirectChild(*at, rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return at;
}

PropertySetter UiAnimationTarget::ResolveProperty(const std::string& curvePath, const std::string& property) {
    // Covers scale, scale.x and scale.y on the root alone; its alpha and position curves stay on
    // the root.
    const bool redirect = curvePath.empty() && property.starts_with("scale") && !scalePath_.empty();
    const std::string path = redirect ? scalePath_ : curvePath;
    ui::Widget* w = Find(path);
    if (!w) return {};
    // The setters capture a bare widget pointer, so a bound widget has to outlive whatever runs
    // them. An unknown property leaves the setter empty.
    PropertySetter setter;
    if (property == "scale") setter = [w](float v) { w->scale = Vec2(v); };
    else if (property == "scale.x") setter = [w](float v) { w->scale.x = v; };
    else if (property == "scale.y") setter = [w](float v) { w->scale.y = v; };
    else if (property == "alpha") setter = [w](float v) { w->alpha = v; };
    else if (property == "position.x") setter = [w](float v) { w->position.x = v; };
    else if (property == "position.y") setter = [w](float v) { w->position.y = v; };
    // Records the path after redirection, so the rest pose is taken from the widget that really
    // moves. Paths without a setter stay out.
    if (setter && std::find(bound_.begin(), bound_.end(), path) == bound_.end()) bound_.push_back(path);
    return setter;
}

void UiAnimationTarget::OnAnimationEvent(const std::string& method, const AnimationEventArg&) {
    GameObject* owner = owner_.Get();
    if (owner && !CallObjectMethod(*owner, method))
        LogWarn("animation event " + method + " has no method on " + owner->Name());
}

UiAnimator::~UiAnimator() = default;

void UiAnimator::Awake() {
    auto* element = Object().GetBehaviour<UiElement>();
    ui::Widget* root = root_ ? root_ : element ? &element->Widget() : nullptr;
    if (!root) {
        LogWarn("UiAnimator on " + Object().Name() + " has no widget");
        return;
    }
    auto controller = SharedAnimations().Controller(controllerName_);
    if (!controller) {
        LogWarn("no animator controller " + controllerName_ + " for " + Object().Name());
        return;
    }
    // The target must exist before the animator, which is built on a reference to it.
    target_ = std::make_unique<UiAnimationTarget>(Object(), *root, scalePath_);
    animator_.emplace(controller, SharedAnimations(), *target_);
    animator_->updateMode = AnimatorUpdateMode::Unscaled;
    // The poses are read here, before the first Update can move anything. A path is recorded only
    // after Find succeeded on it, hence no null check.
    for (const auto& path : target_->BoundPaths()) {
        const ui::Widget* w = target_->Find(path);
        rest_.push_back({path, w->scale, w->position, w->alpha});
    }
}

void UiAnimator::OnEnable() {
    // Empty when Awake found no widget or controller; the other methods guard against the same
    // state.
    if (!animator_) return;
    // Widgets are looked up again by path, and one that has since gone is skipped.
    for (const auto& pose : rest_)
        if (ui::Widget* w = target_->Find(pose.path)) {
            w->scale = pose.scale;
            w->position = pose.position;
            w->alpha = pose.alpha;
        }
    animator_->Reset();
}

void UiAnimator::Update() {
    if (animator_) animator_->Update(GetWorld().GetClock().UnscaledDeltaTime());
}

bool UiAnimator::SetTrigger(const std::string& name) {
    if (animator_ && animator_->SetTrigger(name)) return true;
    LogWarn("animator of " + Object().Name() + " has no trigger " + name);
    return false;
}

// Unlike SetTrigger, failure is silent here.
bool UiAnimator::ResetTrigger(const std::string& name) { return animator_ && animator_->ResetTrigger(name); }

bool UiAnimator::Play(const std::string& state) { return animator_ && animator_->Play(state); }

bool UiAnimator::IsInState(const std::string& name) const { return animator_ && animator_->IsInState(name); }

// A null object or one without an animator gives false quietly; an animator lacking the trigger
// also logs through SetTrigger.
bool FireUiTrigger(GameObject* object, const std::string& trigger) {
    auto* animator = object ? object->GetBehaviour<UiAnimator>() : nullptr;
    return animator && animator->SetTrigger(trigger);
}

}  // namespace lw
