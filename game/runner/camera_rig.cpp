// Assembly of the main camera's run behaviours.
#include "game/runner/camera_rig.h"

#include "engine/scene_anim/scene_anim.h"
#include "game/runner/camera_controller.h"
#include "game/runner/change_height_fog.h"

namespace lw {

CameraRig AttachCameraController(GameObject& camera, GameObject* lighting, GameObject* backdrop) {
    // CameraController looks for this behaviour on its own object to tell when the menu move ends,
    // so both sit on the camera.
    camera.AddBehaviour<AnimatorBehaviour>("cameraMenu");
    auto& follow = camera.AddBehaviour<CameraController>();
    auto& fog = camera.AddBehaviour<ChangeHeightFog>();
    // Without a lighting object the reference stays empty and SetFog changes nothing.
    if (lighting) fog.lighting = lighting->Ref();
    if (backdrop) fog.matBGFakeCity = backdrop->Ref();
    fog.SetEnabled(false);
    return {follow, fog};
}

}  // namespace lw
