// World bending: while the hero runs, each of the four bending amounts of
// the scene's lighting drifts at a random rate (scaled by the game speed)
// until it meets one of its bounds, then draws a new rate. Off while the
// player has switched bending off.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/driver/field_registry.h"

namespace lw {

class SceneLighting;

class CurvedController : public Behaviour {
public:
    // Bounds of the amounts; the shader moves a point at view depth d by
    // bend x (d - bias)^2, so a bend of 0.001 moves the track's far end
    // (about 170 ahead) some 29 units.
    float maxXBend = 0.0012f, minXBend = -0.0012f;
    float maxYBend = 0.0f, minYBend = -0.0012f;
    float maxXBias = 20.0f, minXBias = 0.0f;
    float maxYBias = 20.0f, minYBias = 0.0f;
    // Bounds of a drift rate, per physics step at game speed 1.
    Vec2 speedXBend{-0.00002f, 0.00002f};
    Vec2 speedYBend{-0.00002f, 0.00002f};
    Vec2 speedXBias{-0.1f, 0.1f};
    Vec2 speedYBias{-0.1f, 0.1f};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    struct Drift {
        bool running = false;
        float rate = 0.0f;
    };
    void Step(float& amount, Drift& drift, Vec2 speed, float min, float max);

    SceneLighting* lighting_ = nullptr;
    Random random_;
    Drift xBend_, yBend_, xBias_, yBias_;
};

// Puts the controller on the object of the scene's lighting and registers
// "world.bend" (enabled, xBend, yBend, xBias, yBias as drawn).
void AddWorldBending(GameObject& lighting, FieldRegistry& fields);

}  // namespace lw
