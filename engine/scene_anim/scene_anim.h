// Animation on scene objects: clip curves drive the transforms of an
// object's children by path, and clip events call the object's named
// behaviour methods (the way "StartMainGame" runs after "TriPlay").
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/library.h"
#include "engine/core/behaviour.h"

namespace lw {

// The clips and controllers of the game, loaded once at start.
AnimationLibrary& SharedAnimations();

// Paths are child paths below the owner ("" is the owner itself);
// properties are position.x|y|z, rotation.x|y|z (local Euler degrees) and
// scale.x|y|z or scale (uniform).
class ObjectAnimationTarget : public AnimationTarget {
public:
    explicit ObjectAnimationTarget(GameObject& owner) : owner_(owner.Ref()) {}
    PropertySetter ResolveProperty(const std::string& path, const std::string& property) override;
    void OnAnimationEvent(const std::string& method, const AnimationEventArg& arg) override;
    void OnStateEnter(const std::string& state) override { lastEnteredState = state; }
    std::string lastEnteredState;
    // The text argument of the last event, for methods that take one.
    AnimationEventArg lastEventArg;

private:
    ObjectRef owner_;
    std::map<std::uint32_t, Vec3> euler_;  // per animated object, so axes set one at a time combine
};

// The clip player of a character.
class AnimationPlayer : public Behaviour {
public:
    AnimationPlayer() = default;
    void Awake() override;
    void Update() override;
    // Adds a clip from the shared library; false when it has none of that name.
    bool AddClip(const std::string& name);
    ClipPlayer& Player() { return *player_; }

private:
    std::unique_ptr<ObjectAnimationTarget> target_;
    std::unique_ptr<ClipPlayer> player_;
};

// A state machine with triggers, on scaled or unscaled time.
class AnimatorBehaviour : public Behaviour {
public:
    explicit AnimatorBehaviour(std::string controller, bool unscaled = false)
        : controllerName_(std::move(controller)), unscaled_(unscaled) {}
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // False (and a warning) when the controller or trigger is unknown.
    bool SetTrigger(const std::string& name);
    bool IsInState(const std::string& name) const;
    Animator* Get() { return animator_ ? &*animator_ : nullptr; }

private:
    std::string controllerName_;
    bool unscaled_;
    std::unique_ptr<ObjectAnimationTarget> target_;
    std::optional<Animator> animator_;
};

}  // namespace lw
