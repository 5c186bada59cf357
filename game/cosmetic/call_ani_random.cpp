// Random idle triggers.
#include "game/cosmetic/call_ani_random.h"

#include "engine/scene_anim/scene_anim.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/cosmetic/own_random.h"

namespace lw {

// Fires one trigger again and again at random intervals. Awake binds the method name that the
// timer calls and sets up the random stream, Start schedules the first call, and PlayAnimation
// schedules each following one.
void CallAniRandom::Awake() {
    BindMethod("PlayAnimation", [this] { PlayAnimation(); });
    random_ = OwnRandom(Object());
}

void CallAniRandom::Start() { ScheduleNext(); }

void CallAniRandom::ScheduleNext() { Invoke("PlayAnimation", random_.Range(timeRandom.x, timeRandom.y)); }

void CallAniRandom::PlayAnimation() {
    const GameObject* parent = Object().Parent();
    const GameObject* page = Modules::containMainGame.Get();
    GameObject* animated = myAnimator.Get();
    if (animated && Object().ActiveSelf() && (!parent || parent->ActiveSelf()) && page && page->ActiveInHierarchy()) {
        if (!FireUiTrigger(animated, nameTrigger))
            if (auto* animator = animated->GetBehaviour<AnimatorBehaviour>()) animator->SetTrigger(nameTrigger);
    }
    // Runs even when nothing was fired: a hidden menu skips a turn, but the chain goes on.
    ScheduleNext();
}

}  // namespace lw
