// Physics on scene objects: Rigidbody and BoxCollider behaviours backed by
// the physics world, kept in step with their objects' transforms, and the
// contact events delivered to the behaviours of both objects.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace lw {

class ScenePhysics;

class Rigidbody : public Behaviour {
public:
    Rigidbody() { MarkLookedUp(); }

    bool kinematic = false;
    bool useGravity = true;
    glm::bvec3 lockedAxes{false};

    void OnEnable() override;
    void OnDisable() override;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    void AddVelocityChange(const Vec3& change);
    void SetKinematic(bool on);
    void SetUseGravity(bool on);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    BodyId Id() const { return body_; }

private:
    friend class ScenePhysics;
    BodyId body_;
    Vec3 lastWritten_{0.0f};
};

class BoxCollider : public Behaviour {
public:
    BoxCollider() = default;
    BoxCollider(const Vec3& size, const Vec3& centre, bool trigger) : size_(size), centre_(centre), trigger_(trigger) {}

    void OnEnable() override;
    void OnDisable() override;

    const Vec3& Size() const { return size_; }
    const Vec3& Centre() const { return centre_; }
    bool IsTrigger() const { return trigger_; }
    void SetSize(const Vec3& size);
    void SetCentre(const Vec3& centre);
    void SetTrigger(bool trigger);
    // The rigid body this collider moves with: on its object or a parent.
    Rigidbody* AttachedBody() const;
    ColliderId Id() const { return collider_; }
    // World-space box, for debugging and overlap logic.
    Vec3 WorldCentre() const;
    Vec3 WorldHalfExtents() const;

private:
    friend class ScenePhysics;
    Vec3 size_{1.0f};
    Vec3 centre_{0.0f};
    bool trigger_ = false;
    ColliderId collider_;
    std::uint64_t key_ = 0;
    Pose lastPose_;
    int lastLayer_ = -1;
    // The last walk's answer, good while the world's lookup version holds.
    mutable Rigidbody* attachedBody_ = nullptr;
    mutable std::uint64_t attachedVersion_ = 0;
};

struct SceneRayHit {
    BoxCollider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// One per world; created by the runtime and reached through Current().
class ScenePhysics : public System {
public:
    explicit ScenePhysics(World& world);
    ~ScenePhysics() override;
    static ScenePhysics& Current();
    static bool HasCurrent();

    PhysicsWorld& Physics() { return physics_; }
    CollisionLayers& Layers() { return physics_.Layers(); }

    void FixedStep(float dt) override;

    std::optional<SceneRayHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask = kAllLayers, bool includeTriggers = false) const;
    // Valid until the next physics step.
    std::vector<BoxCollider*> OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask = kAllLayers,
                                            bool includeTriggers = true) const;

private:
    friend class Rigidbody;
    friend class BoxCollider;
    void AddCollider(BoxCollider& c);
    void RemoveCollider(BoxCollider& c);
    void SyncPoses();
    void WriteBack();
    void Dispatch();
    BoxCollider* Lookup(std::uint64_t key) const;

    // Who a removed collider belonged to, until its exit events are out.
    struct Departed {
        std::uint64_t key = 0;
        ObjectRef object;
        ObjectRef bodyObject;
    };
    struct Owner {
        ObjectRef object;
        ObjectRef bodyObject;
    };
    std::optional<Owner> OwnerOf(std::uint64_t key) const;

    World& world_;
    PhysicsWorld physics_;
    // By key, which is also the order they were added in.
    std::vector<std::pair<std::uint64_t, BoxCollider*>> colliders_;
    std::vector<Departed> departed_;
    std::vector<Departed> exiting_;
    std::vector<Rigidbody*> bodies_;
    // Kept between steps so that delivering events reuses their memory.
    std::vector<ContactEvent> dispatching_;
    std::vector<Behaviour*> receivers_;
    std::uint64_t nextKey_ = 1;
    ScenePhysics* previous_ = nullptr;
};

}  // namespace lw
