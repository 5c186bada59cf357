// Binding animation curves to transforms and events to behaviour methods.
#include "engine/scene_anim/scene_anim.h"

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace lw {

// Connects clips and animator controllers from one process-wide library to game objects.
// ObjectAnimationTarget turns a path and property into a setter for curve values and runs events
// as methods on its owner. The two behaviours build target and player in Awake and feed them clock
// time in Update, so AddClip needs Awake to have run.
AnimationLibrary& SharedAnimations() {
    static AnimationLibrary library;
    return library;
}

PropertySetter ObjectAnimationTarget::ResolveProperty(const std::string& path, const std::string& property) {
    GameObject* owner = owner_.Get();
    if (!owner) return {};
    GameObject* node = path.empty() ? owner : owner->FindChild(path);
    if (!node) return {};
    // Setters keep this reference, not the node pointer, and look it up at each call, so one whose
    // object is gone does nothing.
    const ObjectRef ref = node->Ref();
    // "position.x" gives kind position and axis 0; without a dot the whole word is the kind.
    const auto dot = property.find('.');
    const std::string kind = property.substr(0, dot);
    const std::string axisName = dot == std::string::npos ? "" : property.substr(dot + 1);
    const int axis = axisName == "x" ? 0 : axisName == "y" ? 1 : axisName == "z" ? 2 : -1;
    // Only scale may omit the axis, setting all three components; position or rotation without one
    // gets an empty setter.
    if (kind == "scale" && axisName.empty())
        return [ref](float v) {
            if (GameObject* o = ref.Get()) o->SetLocalScale(Vec3(v));
        };
    if (axis < 0) return {};
    if (kind == "position")
        return [ref, axis](float v) {
            if (GameObject* o = ref.Get()) {
                Vec3 p = o->LocalPosition();
                p[axis] = v;
                o->SetLocalPosition(p);
            }
        };
    if (kind == "scale")
        return [ref, axis](float v) {
            if (GameObject* o = ref.Get()) {
                Vec3 s = o->LocalScale();
                s[axis] = v;
                o->SetLocalScale(s);
            }
        };
    if (kind == "rotation") {
        // The x, y and z setters of a node share these angles. With 10, 20, 30 held, a y setter
        // given 50 writes 10, 50, 30, replacing any rotation set elsewhere meanwhile.
        auto [it, fresh] = euler_.try_emplace(ref.Index(), node->LocalEulerAngles());
        // The setter points into euler_, so the entry must stay in place while the setter lives.
        Vec3* euler = &it->second;
        return [ref, axis, euler](float v) {
            if (GameObject* o = ref.Get()) {
                (*euler)[axis] = v;
                o->SetLocalEulerAngles(*euler);
            }
        };
    }
    return {};
}

void ObjectAnimationTarget::OnAnimationEvent(const std::string& method, const AnimationEventArg& arg) {
    GameObject* owner = owner_.Get();
    if (!owner) return;
    // Stored before the call, which passes only the method's name, so the method can read it.
    lastEventArg = arg;
    if (!CallObjectMethod(*owner, method)) LogWarn("animation event " + method + " has no method on " + owner->Name());
}

void AnimationPlayer::Awake() {
    target_ = std::make_unique<ObjectAnimationTarget>(Object());
    player_ = std::make_unique<ClipPlayer>(*target_);
}

bool AnimationPlayer::AddClip(const std::string& name) {
    auto clip = SharedAnimations().Clip(name);
    if (!clip) return false;
    player_->AddClip(clip);
    return true;
}

void AnimationPlayer::Update() { player_->Update(GetWorld().GetClock().DeltaTime()); }

void AnimatorBehaviour::Awake() {
    auto controller = SharedAnimations().Controller(controllerName_);
    // Without a controller animator_ stays empty, which the methods below check for.
    if (!controller) {
        LogWarn("no animator controller " + controllerName_ + " for " + Object().Name());
        return;
    }
    target_ = std::make_unique<ObjectAnimationTarget>(Object());
    animator_.emplace(controller, SharedAnimations(), *target_);
    animator_->updateMode = unscaled_ ? AnimatorUpdateMode::Unscaled : AnimatorUpdateMode::Scaled;
}

void AnimatorBehaviour::OnEnable() {
    if (animator_) animator_->Reset();
}

void AnimatorBehaviour::Update() {
    if (!animator_) return;
    const Clock& clock = GetWorld().GetClock();
    animator_->Update(unscaled_ ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

bool AnimatorBehaviour::SetTrigger(const std::string& name) {
    if (animator_ && animator_->SetTrigger(name)) return true;
    LogWarn("animator of " + Object().Name() + " has no trigger " + name);
    return false;
}

bool AnimatorBehaviour::IsInState(const std::string& name) const { return animator_ && animator_->IsInState(name); }

}  // namespace lw
