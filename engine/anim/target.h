// What an animated object offers to the players: a setter for each property a
// curve drives, resolved once at bind time, and a sink for events and states.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/clip.h"

namespace lw {

using PropertySetter = std::function<void(float)>;

class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;

    // Asked once per distinct (path, property) when a clip is bound. An empty
    // setter means the object has no such property; its curves are skipped.
    virtual PropertySetter ResolveProperty(const std::string& path, const std::string& property) = 0;

    // Called after the frame's pose has been applied, so a handler may start
    // other clips or states; it must not destroy the player that calls it.
    virtual void OnAnimationEvent(const std::string& method, const AnimationEventArg& arg) = 0;

    // Animator state changes (not the default state taken at creation or Reset).
    virtual void OnStateEnter(const std::string&) {}
    virtual void OnStateExit(const std::string&) {}
};

}  // namespace lw
