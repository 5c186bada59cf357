// The main camera's run behaviours put together: the menu move animation
// (controller "cameraMenu", ending in "CameraMenuRun"), the follow and the
// balloon flight's height fog.
#pragma once

#include "engine/core/object.h"

namespace lw {

class CameraController;
class ChangeHeightFog;

struct CameraRig {
    CameraController& camera;
    ChangeHeightFog& fog;
};

// Needs the clips and controllers of content/anim loaded into
// SharedAnimations() beforehand. `lighting` carries the scene's
// SceneLighting; `backdrop` (may be null) the city backdrop's MeshRenderer.
// The fog behaviour starts disabled, as only the balloon flight enables it.
CameraRig AttachCameraController(GameObject& camera, GameObject* lighting, GameObject* backdrop = nullptr);

}  // namespace lw
