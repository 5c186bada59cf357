// Decorations that turn: the sky, spinning quads and the speed lines.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

// Turns the sky about the vertical by the game time x `speed` degrees, kept
// within one turn so the angle never loses precision; still at effects level 2.
class RotateSkyBox : public Behaviour {
public:
    ObjectRef myMatSky;  // the sky's object; none turns this object
    float speed = 1.0f;
    void Update() override;
};

// Spins about its own z axis, `speedRotate` degrees a second.
class RotateQuads : public Behaviour {
public:
    float speedRotate = 100.0f;
    void FixedUpdate() override;
};

// Angles the speed lines by the screen's shape (-135 degrees on portrait).
class RotateParticleSpeed : public Behaviour {
public:
    float numChange = 15.0f;
    void Update() override;
    // The yaw for a screen `width` x `height`.
    static float Angle(int width, int height, float numChange);
};

}  // namespace lw
