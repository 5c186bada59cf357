// Ray, sphere and box queries against the enabled colliders. Each query
// visits the colliders in slot order, so its answer never depends on history.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_state.h"

namespace lw {

namespace {

// Answers ray, sphere and box queries by walking the collider slots and testing each live one in
// three stages: the layer, trigger and enabled filter, then a cheap bounds test, then the exact
// box test. Both ray queries share one walker and differ only in what their callback keeps. The
// overlap queries collect ids as they walk, so slot order is what sorts their result. The tests
// read the box and bounds cached on each collider and change nothing in the world.
bool Accepts(const Collider& collider, uint32_t layerMask, bool includeTriggers) {
    return collider.enabled && ((layerMask >> collider.layer) & 1u) && (includeTriggers || !collider.trigger);
}

// Ray against a box's bounds, so most boxes are skipped cheaply.
bool RayTouchesBounds(const Aabb& bounds, const glm::vec3& origin, const glm::vec3& inverse, float maxDistance) {
    // The stretch of the ray, as distances, that lies inside every axis slab so far. Starting at 0
    // drops boxes behind the origin. For bounds 2 to 3 on x and a ray along +x from 0, it narrows
    // to 2 to 3.
    float enter = 0.0f;
    float leave = maxDistance;
    for (int k = 0; k < 3; ++k) {
        float t1 = (bounds.min[k] - origin[k]) * inverse[k];
        float t2 = (bounds.max[k] - origin[k]) * inverse[k];
        // A zero direction component has an infinite inverse, and 0 times infinity is NaN, which
        // would spoil the min and max below.
        if (std::isnan(t1) || std::isnan(t2)) {
            // Parallel ray exactly on a bounds plane: inside on this axis.
            if (origin[k] < bounds.min[k] || origin[k] > bounds.max[k]) return false;
            continue;
        }
        // A ray running toward negative values meets the max plane first.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

template <typename Visit>
void ForEachRayHit(const PhysicsWorld::State& state, const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance, uint32_t layerMask, bool includeTriggers, Visit visit) {
    const float length = glm::length(direction);
    // Written as negated tests so that a NaN length or distance is refused along with a zero
    // direction.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return;
    // Distances are in world units whatever the length of direction: (0, 0, 5) with maxDistance 10
    // reaches 10 units, not 50.
    const glm::vec3 unit = direction / length;
    const glm::vec3 inverse = 1.0f / unit;
    const auto& slots = state.colliders.Slots();
    for (uint32_t index = 0; index < slots.size(); ++index) {
        if (!slots[index].alive) continue;
        const Collider& collider = slots[index].value;
        if (!Accepts(collider, layerMask, includeTriggers)) continue;
        if (!RayTouchesBounds(collider.bounds, origin, inverse, maxDistance)) continue;
        const auto hit = RaycastBox(collider.box, origin, unit, maxDistance);
        if (!hit) continue;
        visit(RaycastHit{state.IdOf(index), collider.userValue, origin + unit * hit->distance, hit->normal,
                         hit->distance});
    }
}

// The id breaks ties, so equal distances still have one fixed order; std::sort alone would not
// promise that.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider < b.collider;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool includeTriggers) const {
    std::optional<RaycastHit> nearest;
    ForEachRayHit(*state_, origin, direction, maxDistance, layerMask, includeTriggers, [&](const RaycastHit& hit) {
        if (!nearest || Nearer(hit, *nearest)) nearest = hit;
    });
    return nearest;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, bool includeTriggers) const {
    std::vector<RaycastHit> hits;
    ForEachRayHit(*state_, origin, direction, maxDistance, layerMask, includeTriggers,
                  [&](const RaycastHit& hit) { hits.push_back(hit); });
    std::sort(hits.begin(), hits.end(), Nearer);
    return hits;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                                    bool includeTriggers) const {
    std::vector<ColliderId> found;
    // Refuses negative and NaN radii; a zero radius still tests a single point.
    if (!(radius >= 0.0f)) return found;
    const Aabb sphereBounds{centre - glm::vec3{radius}, centre + glm::vec3{radius}};
    const auto& slots = state_->colliders.Slots();
    for (uint32_t index = 0; index < slots.size(); ++index) {
        if (!slots[index].alive) continue;
        const Collider& collider = slots[index].value;
        if (!Accepts(collider, layerMask, includeTriggers) || !AabbsOverlap(collider.bounds, sphereBounds)) continue;
        if (SphereTouchesBox(collider.box, centre, radius)) found.push_back(state_->IdOf(index));
    }
    return found;
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                                 const glm::quat& rotation, uint32_t layerMask,
                                                 bool includeTriggers) const {
    std::vector<ColliderId> found;
    // MakeObb takes a full size, as it does for colliders, so half extents of 1 are passed as 2.
    const Obb query = MakeObb(centre, rotation, glm::vec3{1.0f}, halfExtents * 2.0f, glm::vec3{0.0f});
    const Aabb queryBounds = BoundsOf(query);
    const auto& slots = state_->colliders.Slots();
    for (uint32_t index = 0; index < slots.size(); ++index) {
        if (!slots[index].alive) continue;
        const Collider& collider = slots[index].value;
        if (!Accepts(collider, layerMask, includeTriggers) || !AabbsOverlap(collider.bounds, queryBounds)) continue;
        if (OverlapBoxes(collider.box, query, 0.0f)) found.push_back(state_->IdOf(index));
    }
    return found;
}

}  // namespace lw
