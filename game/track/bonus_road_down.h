// A trap piece of the bonus road: when the hero lands on it, it dips,
// springs back and, a moment later, drops away; while it drops the hero's
// ground check treats it as no ground. It triggers once until its object is
// shown again; the chunk restores its height when it is laid again.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class BonusRoadDown : public Behaviour {
public:
    ObjectRef parentTran;  // the piece that moves; none moves this object
    Vec2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f, speedDownStart = 16.0f;
    float timeDownEnd = 0.4f, speedDownEnd = 8.0f;
    float timeDownTrap = 2.0f, speedDownTrap = 70.0f;
    int percentPlay = 100;

    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter(const Collision& contact) override;
    void Update() override;
    void StartTrap();
    // True while the piece drops away.
    bool GetStatusTrap() const { return startRunTrap_; }
    bool Triggered() const { return statusRun_; }

private:
    void Move(float dy);

    bool statusRun_ = false;
    float runStart_ = 0.0f, runEnd_ = 0.0f, runTrap_ = 0.0f;
    bool startRunStart_ = false, startRunEnd_ = false, startRunTrap_ = false;
};

}  // namespace lw
