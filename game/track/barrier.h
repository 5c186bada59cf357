// Barriers on a chunk: BarrierController (show roll, alternative, vehicle
// movement, removal behind the hero, the horn) and BarrierInformation (the
// contact data the hero's collision rules and the revive sweep read).
#pragma once

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"
#include "game/core/modules_field_list.h"

namespace lw {

class BarrierController : public Behaviour {
public:
    float lengthBarrier = 0.0f;
    int percentShow = 100;
    float speedMove = 0.0f;  // per physics step, times Modules.speedGame
    ObjectRef objectOther;
    float farMoreHide = 0.0f;
    ObjectRef listLights;
    AudioClipHandle audioHorn;
    int percentPlay = 100;
    int contentLine = 0;  // its line in the chunk file, for reports

    void CallStart();
    void ResetBarrier();
    void FixedUpdate() override;

    bool StartNow() const { return startNow_; }
    bool HornConsidered() const { return statusPlay_; }

private:
    float distancePlay_ = 70.0f;
    bool statusPlay_ = false;
    bool startNow_ = false;
};

class BarrierInformation : public Behaviour {
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;
    ObjectRef parentBarrier;  // none: the own object, from the first frame

    void Start() override;
};

}  // namespace lw
