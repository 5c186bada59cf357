// Barrier start, movement, removal and horn; contact data defaults.
#include "game/track/barrier.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/track/start_rules.h"

namespace lw {

// Decides at placement whether a barrier shows, then drives it each physics step until it has
// passed. CallStart sets startNow_, without which FixedUpdate does nothing, and ResetBarrier
// clears it again. A barrier that loses its show roll starts its alternative instead, while one
// hidden by the first two checks starts none.
void BarrierController::CallStart() {
    GameObject& self = Object();
    if (HiddenAtStart(self.Position().z - 0.5f * lengthBarrier)) {
        self.SetActive(false);
        return;
    }
    // Only long barriers such as vehicles stay while the hero flies.
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) {
        self.SetActive(false);
        return;
    }
    if (RandomRange(0, 100) < percentShow) {
        if (GameObject* lights = listLights.Get()) lights->SetActive(false);
        statusPlay_ = false;
        startNow_ = true;
        return;
    }
    StartAlternative(objectOther.Get());
    self.SetActive(false);
}

void BarrierController::ResetBarrier() { startNow_ = false; }

void BarrierController::FixedUpdate() {
    if (!startNow_ || Modules::statusGame != StatusGame::play) return;
    GameObject& self = Object();
    const float nearEnd = self.Position().z - 0.5f * lengthBarrier;
    if (nearEnd <= Modules::rangeRunObj && speedMove != 0.0f) {
        Vec3 p = self.LocalPosition();
        p.z += speedMove * Modules::speedGame;
        self.SetLocalPosition(p);
    }
    // nearEnd plus the length is the far end, so removal waits until the whole barrier lies
    // rangeHireBack + farMoreHide behind z = 0.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        self.SetActive(false);
        return;
    }
    if (statusPlay_ || self.Position().z > distancePlay_) return;
    // Set before the roll, so a barrier gets one chance at the horn even when the hero is too far
    // off or the roll fails.
    statusPlay_ = true;
    const Vec3 hero = HeroPosition();
    const Vec3 me = self.Position();
    if (std::abs(hero.y - me.y) < 7.0f && std::abs(hero.x - me.x) < 5.0f && RandomRange(0, 100) < percentPlay) {
        if (!audioHorn.empty()) Modules::PlayAudioClipFree(audioHorn, false);
        if (GameObject* lights = listLights.Get()) lights->SetActive(true);
    }
}

void BarrierInformation::Start() {
    if (!parentBarrier) parentBarrier = ObjectRefOf();
}

}  // namespace lw
