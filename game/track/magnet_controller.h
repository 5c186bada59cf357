// Coin attraction: a MagnetController on a power-up model pulls coins toward
// a target, each pulled coin flying there under a MoveToMagnet and counting
// once when it arrives.
#pragma once

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"

namespace lw {

class MagnetController : public Behaviour {
public:
    float radiusMagnet = 10.0f;
    float speedMove = 0.1f;  // units per physics step
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;

    void FixedUpdate() override;
    void SetupCoins(GameObject& coin, GameObject& target) const;

private:
    double oldTime_ = -1.0;
};

class MoveToMagnet : public Behaviour {
public:
    ObjectRef myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;

    // Enabled: the pull begins (the coin leaves its chunk); a coin keeps its
    // MoveToMagnet, disabled, between pulls.
    void OnEnable() override;
    void FixedUpdate() override;
    // Gives the coin back to its chunk, hidden and ready to be laid again.
    void DestroyMe();

private:
    ObjectRef oldParent_;
};

// Registers the "MagnetController" template type (typeMagnet: "magnet",
// "sneaker" or "hoverboard", radiusMagnet, speedMove, radiusEnd).
void RegisterMagnetTemplateType();

}  // namespace lw
