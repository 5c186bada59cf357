// Creation, destruction and property access of bodies and colliders, and the
// state hash. Stepping and queries live in step.cpp and queries.cpp.
#include <cstring>

#include "engine/physics/world_state.h"

namespace lw {

// Holds bodies and colliders in generation-checked slots and gives access to them by id; setters
// find their object first and do nothing when it is gone. A collider stores its pose relative to
// its body, or in the world when it has none, and the two are combined on demand. Refresh turns
// that pose into the cached box and bounds that stepping and queries read. Any change to a body's
// pose or a collider's shape must therefore end in a refresh, or those readers work with the old
// box.
Pose PhysicsWorld::State::WorldPose(const Collider& collider) const {
    const Body* body = bodies.Find(collider.body);
    if (!body) return collider.local;
    Pose pose;
    // The offset turns with the body: local (1, 0, 0) on a body at (10, 0, 0) turned 90 degrees
    // about y lands at (10, 0, -1). Scale is the collider's own, since bodies have none.
    pose.position = body->position + body->rotation * collider.local.position;
    pose.rotation = body->rotation * collider.local.rotation;
    pose.scale = collider.local.scale;
    return pose;
}

// Rebuilds the cached box and bounds. Axes, half extents, offset and extent depend only on
// rotation, scale, size and centre, so a collider that merely moved reuses them and just adds its
// position.
void PhysicsWorld::State::Refresh(Collider& collider) const {
    const Pose pose = WorldPose(collider);
    Collider::Shape& shape = collider.shape;
    if (!shape.known || pose.rotation != shape.rotation || pose.scale != shape.scale || collider.size != shape.size ||
        collider.centre != shape.centre) {
        // The same sums as MakeObb and BoundsOf, kept in parts.
        const Obb made = MakeObb(pose.position, pose.rotation, pose.scale, collider.size, collider.centre);
        collider.box.axes = made.axes;
        collider.box.half = made.half;
        // The extent is measured on the box placed at the origin. It is symmetric there, so the
        // max corner alone gives both sides of the bounds.
        shape = {true, pose.rotation, pose.scale, collider.size, collider.centre,
                 made.axes * (pose.scale * collider.centre), BoundsOf(Obb{glm::vec3{0.0f}, made.axes, made.half}).max};
    }
    // Position (5, 0, 0) with offset (0, 1, 0) and extent 0.5 gives centre (5, 1, 0) and bounds
    // from 0.5 to 1.5 on y.
    collider.box.centre = pose.position + shape.offset;
    collider.bounds = Aabb{collider.box.centre - shape.extent, collider.box.centre + shape.extent};
    // Raised even when the box comes out the same; the solver compares versions to decide whether
    // to measure an overlap again.
    ++collider.boxVersion;
}

// Visits every collider slot, so each call costs time in proportion to all colliders. The stepper
// uses its own per-body lists instead.
void PhysicsWorld::State::RefreshCollidersOf(BodyId body) {
    for (auto& slot : colliders.Slots()) {
        if (slot.alive && slot.value.body == body) Refresh(slot.value);
    }
}

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}
// Defined here because the header only declares State, and deleting it through unique_ptr needs
// the full type.
PhysicsWorld::~PhysicsWorld() = default;

CollisionLayers& PhysicsWorld::Layers() {
    return state_->layers;
}
const CollisionLayers& PhysicsWorld::Layers() const {
    return state_->layers;
}
// Wakes nobody: a sleeping body feels the new gravity only after something else wakes it.
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    state_->gravity = gravity;
}
glm::vec3 PhysicsWorld::Gravity() const {
    return state_->gravity;
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Body body;
    body.position = desc.position;
    body.rotation = glm::normalize(desc.rotation);
    body.kinematic = desc.kinematic;
    body.useGravity = desc.useGravity;
    return state_->bodies.Add<BodyId>(body);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    // Also stops a null id, which would otherwise match every static collider in the loop below.
    if (!state_->bodies.Find(id)) return;
    for (auto& slot : state_->colliders.Slots()) {
        Collider& collider = slot.value;
        if (!slot.alive || collider.body != id) continue;
        // WorldPose still needs the body, so the pose is taken before the link is cut and before
        // the body is removed. The world pose stays the same, so the cached box remains right
        // without a refresh.
        collider.local = state_->WorldPose(collider);
        collider.body = BodyId{};
    }
    state_->bodies.Remove(id);
}

bool PhysicsWorld::Contains(BodyId id) const {
    return state_->bodies.Find(id) != nullptr;
}

// Sets the position outright: axis locks are not applied and the velocity is kept.
void PhysicsWorld::SetBodyPosition(BodyId id, const glm::vec3& position) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->position = position;
    body->sleeping = false;
    body->restTime = 0.0f;
    state_->RefreshCollidersOf(id);
}

glm::vec3 PhysicsWorld::BodyPosition(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body ? body->position : glm::vec3{0.0f};
}

// Attached colliders swing around the body's position. Unlike a change of position, this does not
// wake the body.
void PhysicsWorld::SetBodyRotation(BodyId id, const glm::quat& rotation) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->rotation = glm::normalize(rotation);
    state_->RefreshCollidersOf(id);
}

glm::quat PhysicsWorld::BodyRotation(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body ? body->rotation : glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
}

// Velocity is kept while the body is kinematic but not applied, so the body resumes with it when
// switched back.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    if (Body* body = state_->bodies.Find(id)) body->kinematic = kinematic;
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body && body->kinematic;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    if (Body* body = state_->bodies.Find(id)) body->useGravity = useGravity;
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body && body->useGravity;
}

void PhysicsWorld::SetLockedAxes(BodyId id, glm::bvec3 locked) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->locked = locked;
    for (int k = 0; k < 3; ++k) {
        // Clears what the axis already had, so unlocking it later does not bring back old speed.
        if (locked[k]) body->velocity[k] = 0.0f;
    }
}

glm::bvec3 PhysicsWorld::LockedAxes(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body ? body->locked : glm::bvec3{false};
}

void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->velocity = glm::mix(velocity, glm::vec3{0.0f}, body->locked);
    // Tested after the locks are applied, so a velocity lying wholly on locked axes wakes nothing.
    // Setting zero neither wakes the body nor puts it to sleep.
    if (body->velocity != glm::vec3{0.0f}) {
        body->sleeping = false;
        body->restTime = 0.0f;
    }
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body ? body->velocity : glm::vec3{0.0f};
}

// Wakes the body even when the change is zero or falls on locked axes, unlike SetVelocity.
void PhysicsWorld::AddVelocityChange(BodyId id, const glm::vec3& change) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->velocity = glm::mix(body->velocity + change, glm::vec3{0.0f}, body->locked);
    body->sleeping = false;
    body->restTime = 0.0f;
}

// The rest time can stay as it is, because each path that wakes a body resets it.
void PhysicsWorld::Sleep(BodyId id) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->sleeping = true;
    body->velocity = glm::vec3{0.0f};
}

void PhysicsWorld::WakeUp(BodyId id) {
    Body* body = state_->bodies.Find(id);
    if (!body) return;
    body->sleeping = false;
    body->restTime = 0.0f;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const Body* body = state_->bodies.Find(id);
    return body && body->sleeping;
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    const Body* body = nullptr;
    // A null body asks for a static collider, while a stale one is refused, so a late call does
    // not quietly leave a static box behind.
    if (desc.body != BodyId{}) {
        body = state_->bodies.Find(desc.body);
        if (!body) return ColliderId{};
    }
    Collider collider;
    collider.body = desc.body;
    collider.size = desc.size;
    collider.centre = desc.centre;
    collider.trigger = desc.trigger;
    collider.enabled = desc.enabled;
    collider.layer = IsValidLayer(desc.layer) ? desc.layer : 0;
    collider.userValue = desc.userValue;
    const ColliderId id = state_->colliders.Add<ColliderId>(collider);
    // The collider must be stored first, since the pose is set by id. This call also builds its
    // box and bounds for the first time.
    SetColliderPose(id, desc.pose);
    Collider* stored = state_->colliders.Find(id);
    // With both boxes equal, a new support does not seem to have moved before its first step.
    stored->previousBox = stored->box;
    return id;
}

// Sends no event itself. The pair stays in the touching set, and the next step finds it without a
// contact and reports the exit.
void PhysicsWorld::DestroyCollider(ColliderId id) {
    state_->colliders.Remove(id);
}

bool PhysicsWorld::Contains(ColliderId id) const {
    return state_->colliders.Find(id) != nullptr;
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
    Collider* collider = state_->colliders.Find(id);
    if (!collider) return;
    collider->local = pose;
    collider->local.rotation = glm::normalize(pose.rotation);
    // Stores the pose relative to the body by undoing the body's transform: with an unturned body
    // at (10, 0, 0), a pose at (12, 1, 0) becomes (2, 1, 0). Without a body, the world pose is
    // kept as given.
    if (const Body* body = state_->bodies.Find(collider->body)) {
        const glm::quat inverse = glm::inverse(body->rotation);
        collider->local.position = inverse * (pose.position - body->position);
        collider->local.rotation = inverse * collider->local.rotation;
    }
    state_->Refresh(*collider);
}

Pose PhysicsWorld::ColliderPose(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? state_->WorldPose(*collider) : Pose{};
}

void PhysicsWorld::SetColliderSize(ColliderId id, const glm::vec3& size) {
    Collider* collider = state_->colliders.Find(id);
    if (!collider) return;
    collider->size = size;
    state_->Refresh(*collider);
}

glm::vec3 PhysicsWorld::ColliderSize(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->size : glm::vec3{0.0f};
}

void PhysicsWorld::SetColliderCentre(ColliderId id, const glm::vec3& centre) {
    Collider* collider = state_->colliders.Find(id);
    if (!collider) return;
    collider->centre = centre;
    state_->Refresh(*collider);
}

glm::vec3 PhysicsWorld::ColliderCentre(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->centre : glm::vec3{0.0f};
}

// Needs no refresh, as the box is unchanged. A touching pair whose kind changes gets an exit and
// an enter at the next step.
void PhysicsWorld::SetColliderTrigger(ColliderId id, bool trigger) {
    if (Collider* collider = state_->colliders.Find(id)) collider->trigger = trigger;
}

bool PhysicsWorld::IsColliderTrigger(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider && collider->trigger;
}

// The box is still kept up to date while disabled, so enabling needs no refresh. Touching pairs
// end at the next step.
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    if (Collider* collider = state_->colliders.Find(id)) collider->enabled = enabled;
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider && collider->enabled;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    Collider* collider = state_->colliders.Find(id);
    if (collider && IsValidLayer(layer)) collider->layer = layer;
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->layer : 0;
}

// An exit event still carries the value saved when the pair was last reported.
void PhysicsWorld::SetColliderUserValue(ColliderId id, uint64_t value) {
    if (Collider* collider = state_->colliders.Find(id)) collider->userValue = value;
}

uint64_t PhysicsWorld::ColliderUserValue(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->userValue : 0;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->body : BodyId{};
}

glm::vec3 PhysicsWorld::ColliderWorldCentre(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->box.centre : glm::vec3{0.0f};
}

glm::vec3 PhysicsWorld::ColliderHalfExtents(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->box.half : glm::vec3{0.0f};
}

Aabb PhysicsWorld::ColliderBounds(ColliderId id) const {
    const Collider* collider = state_->colliders.Find(id);
    return collider ? collider->bounds : Aabb{};
}

// The reference stays good, but each Step call replaces the contents, so copy events that must
// outlive it.
const std::vector<ContactEvent>& PhysicsWorld::Events() const {
    return state_->events;
}

namespace {

// FNV-1a over the raw bytes, so any difference in a float shows.
class Hasher {
public:
    template <typename T>
    void Add(const T& value) {
        // Works on the bytes as stored, so 0.0 and -0.0 hash differently. Add only plain types
        // without padding, whose bytes would be unpredictable.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            hash_ = (hash_ ^ byte) * 1099511628211ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

uint64_t PhysicsWorld::StateHash() const {
    Hasher hasher;
    const auto& slots = state_->bodies.Slots();
    for (uint32_t index = 0; index < slots.size(); ++index) {
        if (!slots[index].alive) continue;
        const Body& body = slots[index].value;
        // Slot and generation count as well, so equal poses held in different slots give different
        // hashes. Each value feeds into the next, so changing the order of these calls changes
        // every hash.
        hasher.Add(index);
        hasher.Add(slots[index].generation);
        hasher.Add(body.position);
        hasher.Add(body.rotation);
        hasher.Add(body.velocity);
        hasher.Add(body.sleeping);
    }
    return hasher.Value();
}

}  // namespace lw
