// The animator: a controller's named states, driven by triggers, bool, int
// and float parameters, exit times and blended transitions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/library.h"
#include "engine/anim/playback.h"
#include "engine/anim/target.h"

namespace lw {

// Unscaled animators keep moving while the game is paused (time scale 0).
// The engine loop reads the flag and passes the matching delta to Update.
enum class AnimatorUpdateMode { Scaled, Unscaled };

class Animator {
public:
    // Binds the clips of every state from `clips` now; a state whose clip is
    // missing plays nothing. A null controller gives an animator with no states.
    Animator(std::shared_ptr<const AnimatorController> controller, const AnimationLibrary& clips,
             AnimationTarget& target);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;

    // Setters return false when the controller has no parameter of that name
    // and type. A trigger stays set until a transition consumes it.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool SetInteger(std::string_view name, int value);
    bool SetFloat(std::string_view name, float value);
    bool GetTrigger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    const std::string& CurrentStateName() const;  // "" without states
    bool IsInState(std::string_view name) const;
    // Time in the current state over its length; keeps growing past 1.
    float NormalizedTime() const;
    bool IsInTransition() const { return blending_; }

    // Jumps to the start of the state at once, without a blend or a trigger.
    bool Play(std::string_view stateName);
    // Back to the default state with every parameter at its default (triggers
    // cleared), as when the owner is activated again; no notifications.
    void Reset();

    // Advances the states, takes at most one transition, applies the pose,
    // then fires the clips' events and the state exit/enter notifications.
    void Update(float dt);

private:
    struct Playhead {
        int state = -1;
        double time = 0.0;
    };
    const anim_detail::BoundClip& ClipOf(int state) const { return stateClips_[static_cast<std::size_t>(state)]; }
    float LengthOf(int state) const;
    bool LoopsOf(int state) const;
    void Advance(Playhead& head, float dt, std::vector<ClipEvent>& fired) const;
    int PickTransition(float normalizedBefore, float normalizedNow) const;
    bool Holds(const AnimatorTransition& t, float normalizedBefore, float normalizedNow) const;
    ParameterValue* Parameter(std::string_view name, ParameterType type);
    const ParameterValue* Parameter(std::string_view name, ParameterType type) const;

    std::shared_ptr<const AnimatorController> controller_;
    AnimationTarget* target_;
    anim_detail::ChannelSet channels_;
    std::vector<anim_detail::BoundClip> stateClips_;  // per state; clip null when none
    std::vector<ParameterValue> values_;
    Playhead current_;
    Playhead previous_;  // the state blended out during a transition
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
};

}  // namespace lw
