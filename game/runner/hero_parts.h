// Names of the hero template's parts and the probe mask, shared by the
// controller's files (private to the runner).
#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/physics/layers.h"

namespace lw {

inline constexpr const char* kHeroColliderName = "Collider";
inline constexpr const char* kHeroProbeName = "PointCheckRay";
inline constexpr const char* kHeroModelName = "Model";
inline constexpr const char* kHeroShadowName = "Shadow";

// Every layer but the hero's own collider's, so probes never meet the hero.
inline std::uint32_t ProbeMask(const GameObject& hero) {
    const GameObject* collider = hero.FindChild(kHeroColliderName);
    if (!collider || !IsValidLayer(collider->layer) || collider->layer == 0) return kAllLayers;
    return kAllLayers & ~(1u << collider->layer);
}

}  // namespace lw
