// A ray straight down from the character against the ground and the
// obstacles one can stand on.
#include "game/runner/ground_shadow.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/scene_physics/scene_physics.h"

namespace lw {
namespace {

constexpr float kReach = 60.0f;
constexpr float kAboveGround = 0.02f;

}  // namespace

void GroundShadow::LateUpdate() {
    GameObject* character = Object().Parent();
    if (!character || !ScenePhysics::HasCurrent()) return;
    ScenePhysics& physics = ScenePhysics::Current();
    const int terrain = physics.Layers().IndexOf("QRZ-Terrain");
    const int barrier = physics.Layers().IndexOf("QRZ-Barrier");
    if (terrain < 0 || barrier < 0) return;
    const Vec3 feet = character->Position();
    const auto hit = physics.Raycast(feet + Vec3(0.0f, 0.5f, 0.0f), Vec3(0, -1, 0), kReach,
                                     (1u << terrain) | (1u << barrier));
    if (!hit) {
        // Nothing to fall on (a page's stage): under the feet, as placed.
        Object().SetLocalPosition({0.0f, kAboveGround, 0.0f});
        Object().SetLocalScale(Vec3(1.0f));
        return;
    }
    const float height = std::max(feet.y - hit->point.y, 0.0f);
    const float scale = std::max(1.0f - height / fadeHeight, smallestScale);
    Object().SetPosition({feet.x, hit->point.y + kAboveGround, feet.z});
    Object().SetLocalScale({scale, 1.0f, scale});
}

}  // namespace lw
