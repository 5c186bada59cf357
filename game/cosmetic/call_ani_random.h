// Fires an idle animation's trigger at random moments while the menu shows.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"

namespace lw {

class CallAniRandom : public Behaviour {
public:
    ObjectRef myAnimator;  // the animated object (scene or widget animator)
    std::string nameTrigger = "TriPlay";
    Vec2 timeRandom{1.0f, 5.0f};

    void Awake() override;
    void Start() override;
    void PlayAnimation();

private:
    void ScheduleNext();
    Random random_;
};

}  // namespace lw
