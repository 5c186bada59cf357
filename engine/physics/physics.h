// Deterministic box physics: upright rigid bodies, oriented box colliders,
// contact and trigger events, ray and overlap queries. Knows nothing of scene
// objects; owners map back to theirs through ids and each collider's user value.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/layers.h"

namespace lw {

// Generation-checked handles: a default id is null, and an id whose object
// was destroyed stays detectably stale even after its slot is reused.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    auto operator<=>(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    auto operator<=>(const ColliderId&) const = default;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Axis-aligned world bounds of a collider.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct BodyDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool kinematic = false;
    bool useGravity = true;
};

struct ColliderDesc {
    BodyId body;  // null: a static collider
    Pose pose;    // world pose of the collider's owner
    glm::vec3 size{1.0f};
    glm::vec3 centre{0.0f};
    bool trigger = false;
    bool enabled = true;
    int layer = 0;  // out of range reads as 0
    uint64_t userValue = 0;
};

enum class ContactPhase { enter, stay, exit };

// The points of one contact, held in place: a box face clipped by the four
// sides of another has at most eight corners.
class ContactPoints {
public:
    static constexpr std::size_t kCapacity = 8;

    // A point past the capacity is dropped (only rounding could make one).
    void push_back(const glm::vec3& point) {
        if (count_ < kCapacity) points_[count_++] = point;
    }
    void clear() { count_ = 0; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const glm::vec3& front() const { return points_[0]; }
    const glm::vec3& operator[](std::size_t i) const { return points_[i]; }
    const glm::vec3* begin() const { return points_.data(); }
    const glm::vec3* end() const { return points_.data() + count_; }

private:
    std::array<glm::vec3, kCapacity> points_;
    std::size_t count_ = 0;
};

// One event per touching pair and step. Collider a has the lower id; the
// normal points from b toward a (the way a is pushed out of b). Exit events
// carry no points and a zero normal.
struct ContactEvent {
    ContactPhase phase = ContactPhase::enter;
    bool trigger = false;
    ColliderId a;
    ColliderId b;
    uint64_t userA = 0;
    uint64_t userB = 0;
    glm::vec3 normal{0.0f};
    ContactPoints points;
};

struct RaycastHit {
    ColliderId collider;
    uint64_t userValue = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    CollisionLayers& Layers();
    const CollisionLayers& Layers() const;
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;

    // Calls on a stale or null id do nothing; reads return the default value.
    BodyId CreateBody(const BodyDesc& desc);
    // The body's colliders stay where they are, as static colliders.
    void DestroyBody(BodyId id);
    bool Contains(BodyId id) const;

    void SetBodyPosition(BodyId id, const glm::vec3& position);  // wakes the body
    glm::vec3 BodyPosition(BodyId id) const;
    // Physics never turns a body; only this call does.
    void SetBodyRotation(BodyId id, const glm::quat& rotation);
    glm::quat BodyRotation(BodyId id) const;
    // A kinematic body moves only when its owner sets its position.
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    bool UsesGravity(BodyId id) const;
    // Locked world axes are never moved by gravity, velocity or contacts.
    void SetLockedAxes(BodyId id, glm::bvec3 locked);
    glm::bvec3 LockedAxes(BodyId id) const;

    void SetVelocity(BodyId id, const glm::vec3& velocity);  // non-zero wakes
    glm::vec3 Velocity(BodyId id) const;
    void AddVelocityChange(BodyId id, const glm::vec3& change);  // wakes
    // A sleeping body keeps still until a velocity change, a move, a new
    // contact, a lost contact or a push wakes it. Sleeping zeroes its velocity.
    void Sleep(BodyId id);
    void WakeUp(BodyId id);
    bool IsSleeping(BodyId id) const;

    ColliderId CreateCollider(const ColliderDesc& desc);  // null id for a stale body
    // A touching pair ends with an exit event at the next step.
    void DestroyCollider(ColliderId id);
    bool Contains(ColliderId id) const;

    // World pose of the owner, set whenever it moves; an attached collider keeps
    // its offset to the body from then on.
    void SetColliderPose(ColliderId id, const Pose& pose);
    Pose ColliderPose(ColliderId id) const;
    void SetColliderSize(ColliderId id, const glm::vec3& size);
    glm::vec3 ColliderSize(ColliderId id) const;
    void SetColliderCentre(ColliderId id, const glm::vec3& centre);
    glm::vec3 ColliderCentre(ColliderId id) const;
    void SetColliderTrigger(ColliderId id, bool trigger);
    bool IsColliderTrigger(ColliderId id) const;
    void SetColliderEnabled(ColliderId id, bool enabled);
    bool IsColliderEnabled(ColliderId id) const;
    void SetColliderLayer(ColliderId id, int layer);  // out of range is ignored
    int ColliderLayer(ColliderId id) const;
    void SetColliderUserValue(ColliderId id, uint64_t value);
    uint64_t ColliderUserValue(ColliderId id) const;
    BodyId ColliderBody(ColliderId id) const;
    // Centre, half extents and rotation of the box in world space.
    glm::vec3 ColliderWorldCentre(ColliderId id) const;
    glm::vec3 ColliderHalfExtents(ColliderId id) const;
    Aabb ColliderBounds(ColliderId id) const;

    // Advances by one fixed step and replaces the events of the previous one.
    void Step(float dt);
    const std::vector<ContactEvent>& Events() const;

    // Rays ignore boxes they start inside, so a cast can resume just past a hit.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;
    // Nearest first; equal distances by collider id.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;
    // Enabled colliders touching the shape, sorted by id.
    std::vector<ColliderId> OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                          bool includeTriggers = true) const;
    std::vector<ColliderId> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                                       uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;

    // Hash of every body's pose, velocity and sleep state, for replay checks.
    uint64_t StateHash() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace lw
