// A blob shadow kept on the ground under a character: a ray cast straight
// down from a probe point against the layers that receive shadows.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/scene_physics/scene_physics.h"

namespace lw {

class ShadowFixed : public Behaviour {
public:
    static constexpr float kRayLength = 50.0f;

    PrefabNode fakeShadow;  // the shadow template; needs RegisterRunnerPrefabTypes
    ObjectRef pointRaycast;  // none: 0.5 above the character's origin
    std::uint32_t colliderAllow = 0;

    void Update() override;
    void SetActiveShadow(bool value);
    void RemoveShadow();

    GameObject* Shadow() const { return shadowShow_.Get(); }

private:
    ObjectRef shadowShow_;
    std::optional<SceneRayHit> hit_;
};

// A flat dark disc, the default shadow template.
PrefabNode BlobShadowTemplate(float diameter);

}  // namespace lw
