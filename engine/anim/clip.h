// Animation clip data: float curves keyed by a target path and a property,
// and events that name a method to call at a time of the clip.
#pragma once

#include <string>
#include <vector>

namespace lw {

enum class Interpolation { Linear, Smooth };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct Curve {
    std::string path;      // child path below the animated object; "" is the object itself
    std::string property;  // e.g. "rotation.x", "scale", "alpha"
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // strictly increasing times, at least one key

    // Holds the first value before the first key and the last after the last.
    // Smooth is a Catmull-Rom spline (Hermite segments) through the keys.
    float Sample(float time) const;
};

struct AnimationEventArg {
    std::string text;
    float number = 0.0f;
};

struct ClipEvent {
    float time = 0.0f;
    std::string method;
    AnimationEventArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, greater than 0
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;  // sorted by time, each within [0, length]
};

}  // namespace lw
