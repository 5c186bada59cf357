// The trap piece's phases: dip, spring back, a random wait, drop.
#include "game/track/bonus_road_down.h"

#include "engine/core/world.h"
#include "game/track/track_layers.h"

namespace lw {

// Moves a piece through three timed phases, each a flag with its own timer, of which Update
// advances one per frame. A hero contact that wins the roll starts the dip, the dip's end starts
// the rise, and the rise's end schedules StartTrap by the name bound in Awake.
void BonusRoadDown::Awake() { BindMethod("StartTrap", [this] { StartTrap(); }); }

void BonusRoadDown::OnEnable() {
    statusRun_ = startRunStart_ = startRunEnd_ = startRunTrap_ = false;
    runStart_ = runEnd_ = runTrap_ = 0.0f;
    // Without this, a drop scheduled before the object was hidden could still start after it is
    // shown again.
    CancelInvoke("StartTrap");
}

void BonusRoadDown::OnCollisionEnter(const Collision& contact) {
    const GameObject* other = contact.other.Get();
    if (!other || other->layer != kLayerHero || statusRun_) return;
    // A lost roll leaves statusRun_ false, so the next contact rolls again.
    if (RandomRange(0, 100) >= percentPlay) return;
    runStart_ = 0.0f;
    statusRun_ = true;
    startRunStart_ = true;
}

void BonusRoadDown::Move(float dy) {
    GameObject* piece = parentTran ? parentTran.Get() : &Object();
    if (!piece) return;
    Vec3 p = piece->LocalPosition();
    p.y += dy;
    piece->SetLocalPosition(p);
}

void BonusRoadDown::Update() {
    const float dt = GetWorld().GetClock().DeltaTime();
    if (startRunStart_) {
        if (runStart_ < timeDownStart) {
            Move(-speedDownStart * dt);
            runStart_ += dt;
        } else {
            startRunStart_ = false;
            runEnd_ = 0.0f;
            startRunEnd_ = true;
        }
    } else if (startRunEnd_) {
        if (runEnd_ < timeDownEnd) {
            // With the defaults the dip is 16 * 0.2 = 3.2 and the rise 8 * 0.4 = 3.2, so the piece
            // ends near its old height.
            Move(speedDownEnd * dt);
            runEnd_ += dt;
        } else {
            startRunEnd_ = false;
            Invoke("StartTrap", RandomRange(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap_) {
        if (runTrap_ < timeDownTrap) {
            Move(-speedDownTrap * dt);
            runTrap_ += dt;
        } else {
            startRunTrap_ = false;
        }
    }
}

void BonusRoadDown::StartTrap() {
    runTrap_ = 0.0f;
    startRunTrap_ = true;
}

}  // namespace lw
