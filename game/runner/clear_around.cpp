// The sweep of obstacles and pickups near the hero, through a sphere overlap.
#include "game/runner/clear_around.h"

#include <vector>

#include "engine/scene_physics/scene_physics.h"
#include "game/track/barrier.h"
#include "game/track/item_information.h"

namespace lw {

void ClearAround(const Vec3& centre, float radius) {
    if (!ScenePhysics::HasCurrent()) return;
    // Hiding changes the physics world's colliders, so the hits are taken first.
    std::vector<ObjectRef> near;
    for (BoxCollider* collider : ScenePhysics::Current().OverlapSphere(centre, radius))
        near.push_back(collider->Object().Ref());
    for (const ObjectRef& ref : near) {
        GameObject* object = ref.Get();
        if (!object) continue;
        if (const auto* barrier = object->GetBehaviour<BarrierInformation>()) {
            GameObject* parent = barrier->parentBarrier.Get();
            if (parent && !barrier->neverDestroy) {
                if (auto* controller = parent->GetBehaviour<BarrierController>()) controller->ResetBarrier();
                parent->SetActive(false);
            }
        }
        if (auto* item = object->GetBehaviour<ItemInformation>()) {
            const TypeItems kind = item->typeItem;
            if (kind != TypeItems::nextGate && kind != TypeItems::startTunner && kind != TypeItems::endTunner) {
                item->ResetItem();
                object->SetActive(false);
            }
        }
    }
}

}  // namespace lw
