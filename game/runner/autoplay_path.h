// The built-in player's look-ahead: the hero's path under one choice of
// action (stay, a lane change, a jump, a roll or a lane change with either),
// stepped frame by frame with the runner's own rise, hover, fall and lane
// speeds against the obstacle boxes ahead, to tell when it first hits one.
#pragma once

#include <span>

#include "engine/base/math.h"

namespace lw {

// An obstacle's world box now, and how fast it comes toward the hero beyond
// the track's own speed (an oncoming train).
struct PathBox {
    Vec3 low{0.0f};
    Vec3 high{0.0f};
    float closing = 0.0f;
    bool ramp = false;  // a slope rising toward +z, run up from its own lane
};

// Where the hero is and what drives its height now.
struct PathStart {
    enum class Air { ground, rising, hovering, falling };
    float x = 0.0f;
    float y = 0.0f;
    float vy = 0.0f;
    Air air = Air::ground;
    // A rise: its speed, the divisor that slows it, its top; then the hover time left.
    float riseSpeed = 0.0f;
    float riseSlow = 1.0f;
    float riseTop = 0.0f;
    float hoverLeft = 0.0f;
    bool rolling = false;
    float rollLeft = 0.0f;
};

// The runner's numbers the path depends on, at the current game speed.
struct PathRules {
    float trackSpeed = 15.0f;
    float laneSpeed = 28.0f;
    float jumpHeight = 5.0f;
    float jumpSpeed = 20.0f;
    float hoverTime = 0.2f;
    float dropSpeed = 7.0f;   // the push down at a jump's top or off an edge
    float rollDrop = 20.0f;   // the push down of a roll started in the air
    float rollTime = 0.7f;
};

struct PathChoice {
    float targetX = 0.0f;  // the lane's x the hero moves to (its own: stays)
    bool jump = false;
    bool roll = false;
};

// Seconds until the hero's box first meets an obstacle other than by landing
// on it, or `horizon` when it meets none that soon.
float TimeToHit(std::span<const PathBox> boxes, const PathStart& start, const PathChoice& choice,
                const PathRules& rules, float horizon);

}  // namespace lw
