// The fence light's cycle.
#include "game/cosmetic/change_light_fence.h"

#include "engine/graphics/scene_graphics.h"
#include "game/cosmetic/own_random.h"

namespace lw {

// Steps a light through its materials on a chain of randomly timed calls. Start schedules the
// first change, and UpdateNewLight picks the next colour from two flags, then schedules itself
// again.
void ChangeLightFence::Awake() {
    BindMethod("UpdateNewLight", [this] { UpdateNewLight(); });
    random_ = OwnRandom(Object());
}

void ChangeLightFence::Start() {
    // Makes green the first change; no material is set here.
    lightRedNow = true;
    myMesh_ = Object().GetBehaviour<MeshRenderer>();
    ScheduleNext();
}

void ChangeLightFence::ScheduleNext() { Invoke("UpdateNewLight", random_.Range(timeChange.x, timeChange.y)); }

void ChangeLightFence::Show(const Material& material) {
    if (myMesh_) myMesh_->material = material;
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        Show(lightGreen);
        lightRedNow = false;
    } else if (lightYellow && !lightYellowNow) {
        // Never cleared: yellow shows once in the light's life.
        Show(*lightYellow);
        // lightRedNow stays false here, so the next change shows red.
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    ScheduleNext();
}

}  // namespace lw
