// The chaser and its parked car as data: content/characters/enemyLeft.json
// and policeCar.json, made with the runner's prefab types.
#pragma once

#include <filesystem>

#include "engine/core/world.h"

namespace lw {

class EnemyController;

// Needs the clips of content/anim loaded into SharedAnimations() beforehand.
// The chaser gets a ShadowFixed against `shadowLayers` (0: no shadow). Throws
// ContentError naming the file and field for a malformed template.
EnemyController& CreateChaser(World& world, const std::filesystem::path& contentDir, const Vec3& point,
                              GameObject* parent = nullptr, std::uint32_t shadowLayers = 0);
GameObject& CreatePoliceCar(World& world, const std::filesystem::path& contentDir, const Vec3& point,
                            GameObject* parent = nullptr);

// The chaser of the current scene (tagged "Chaser"), or null.
EnemyController* FindChaser(World& world);

}  // namespace lw
