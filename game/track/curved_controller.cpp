// The bending drifts.
#include "game/track/curved_controller.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "game/core/modules.h"

namespace lw {

// Drifts the bending amounts kept in the SceneLighting on the same object. Start looks that
// lighting up, and each FixedUpdate hands every amount, with its own Drift and bounds, to Step.
// AddWorldBending attaches the controller and exposes the current values as a field.
void CurvedController::Awake() {
    // A stream of its own, so bending never shifts the run's draws.
    random_ = Random(GetWorld().GetRandom().StateHash() ^ 0xC0B7EDu);
}

void CurvedController::Start() { lighting_ = Object().GetBehaviour<SceneLighting>(); }

void CurvedController::FixedUpdate() {
    if (!lighting_) return;
    WorldBend& bend = lighting_->bend;
    // Followed every step, so the settings switch takes effect at once.
    bend.enabled = Modules::curvedWorld != 0;
    // Outside play the amounts and running drifts stay as they are and carry on later at the same
    // rates.
    if (!bend.enabled || Modules::statusGame != StatusGame::play) return;
    Step(bend.xBend, xBend_, speedXBend, minXBend, maxXBend);
    Step(bend.yBend, yBend_, speedYBend, minYBend, maxYBend);
    Step(bend.xBias, xBias_, speedXBias, minXBias, maxXBias);
    Step(bend.yBias, yBias_, speedYBias, minYBias, maxYBias);
}

// A call without a running drift only draws a rate; movement starts with the next call. The game
// speed is taken at the draw, so a later change waits for the next drift. At speed 1 the fastest
// xBend rate, 0.00002, needs about 60 steps from 0 to the bound 0.0012.
void CurvedController::Step(float& amount, Drift& drift, Vec2 speed, float min, float max) {
    if (!drift.running) {
        drift.rate = random_.Range(speed.x, speed.y) * Modules::speedGame;
        drift.running = true;
        return;
    }
    amount += drift.rate;
    if (amount > max) {
        amount = max;
        drift.running = false;
    } else if (amount < min) {
        amount = min;
        drift.running = false;
    }
}

void AddWorldBending(GameObject& lighting, FieldRegistry& fields) {
    lighting.AddBehaviour<CurvedController>();
    // The field holds a reference, not a pointer, and reads null once the object is gone.
    fields.Add("world.bend", [ref = lighting.Ref()] {
        const GameObject* o = ref.Get();
        const auto* l = o ? o->GetBehaviour<SceneLighting>() : nullptr;
        if (!l) return nlohmann::json(nullptr);
        return nlohmann::json{{"enabled", l->bend.enabled}, {"xBend", l->bend.xBend}, {"yBend", l->bend.yBend},
                              {"xBias", l->bend.xBias}, {"yBias", l->bend.yBias}};
    });
}

}  // namespace lw
