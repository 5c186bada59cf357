// Before each step, colliders and kinematic bodies take their objects' world
// poses, and a dynamic body that its object moved is teleported; after it,
// dynamic bodies move their objects and contact events reach both objects.
#include "engine/scene_physics/scene_physics.h"

#include <algorithm>

#include "engine/base/log.h"

namespace lw {
namespace {

// Ties scene behaviours to a physics world owned by ScenePhysics, with one current instance per
// thread. Enabling a Rigidbody or BoxCollider creates its physics counterpart and enters it in
// bodies_ or colliders_; disabling undoes both, and without a current instance these hooks do
// nothing. FixedStep walks those lists in a fixed order: SyncPoses, the step itself, WriteBack,
// Dispatch. Physics knows a collider only by its key, so events and query hits come back through
// Lookup, or through the departed lists once the collider is gone.
thread_local ScenePhysics* currentPhysics = nullptr;

// Exact comparison, no tolerance: even the smallest move has to reach physics.
bool SamePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// The entry of a list of (key, value) pairs sorted by key, or its end.
template <class Pairs>
auto FindKey(Pairs& pairs, std::uint64_t key) {
    // lower_bound stops at the first key not below the wanted one, so the hit must still be
    // checked: among keys 1, 2 and 5, asking for 3 lands on 5 and gives the end.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const auto& p, std::uint64_t k) { return p.first < k; });
    return it != pairs.end() && it->first == key ? it : pairs.end();
}

Pose PoseOf(const GameObject& o) { return {o.Position(), o.Rotation(), o.LossyScale()}; }

// live holds the receivers while they run: handlers may add behaviours.
void Deliver(GameObject* target, const ContactEvent& e, const Collision& c, std::vector<Behaviour*>& live) {
    if (!target) return;
    live.clear();
    // Enabled state is read once, up front: a behaviour that a handler switches off midway still
    // gets this event, and one that it adds does not.
    for (const auto& b : target->Behaviours())
        if (b->IsActiveAndEnabled()) live.push_back(b.get());
    for (Behaviour* b : live) {
        if (!target->Ref()) return;  // destroyed by an earlier handler
        if (e.trigger) {
            if (e.phase == ContactPhase::enter) b->OnTriggerEnter(c);
            else if (e.phase == ContactPhase::stay) b->OnTriggerStay(c);
            else b->OnTriggerExit(c);
        } else {
            if (e.phase == ContactPhase::enter) b->OnCollisionEnter(c);
            else if (e.phase == ContactPhase::stay) b->OnCollisionStay(c);
            else b->OnCollisionExit(c);
        }
    }
}

}  // namespace

ScenePhysics::ScenePhysics(World& world) : world_(world), previous_(currentPhysics) {
    // previous_ already holds the older instance, so instances nest: the inner one is current
    // until it is destroyed, then the outer one again.
    currentPhysics = this;
    world_.AddSystem(this);
}

ScenePhysics::~ScenePhysics() {
    world_.RemoveSystem(this);
    // Behaviours can outlive this object. Emptying their handles keeps an old id from being taken
    // for something in whichever physics world is current next.
    for (auto& [key, c] : colliders_) c->collider_ = {};
    for (Rigidbody* b : bodies_) b->body_ = {};
    // An outer instance destroyed first must leave the inner one current.
    if (currentPhysics == this) currentPhysics = previous_;
}

// Requires a current instance; where there may be none, ask HasCurrent first.
ScenePhysics& ScenePhysics::Current() { return *currentPhysics; }
bool ScenePhysics::HasCurrent() { return currentPhysics != nullptr; }

void Rigidbody::OnEnable() {
    if (!ScenePhysics::HasCurrent()) return;
    ScenePhysics& sp = ScenePhysics::Current();
    BodyDesc d;
    d.position = Object().Position();
    d.rotation = Object().Rotation();
    d.kinematic = kinematic;
    d.useGravity = useGravity;
    body_ = sp.physics_.CreateBody(d);
    sp.physics_.SetLockedAxes(body_, lockedAxes);
    // Without this the first SyncPoses would take the starting position for an outside move and
    // teleport the body.
    lastWritten_ = d.position;
    sp.bodies_.push_back(this);
    // Colliders enabled before their body moved with nothing; attach them now.
    std::vector<BoxCollider*> attached;
    // Collected first, because removing and adding below changes colliders_ while this loop would
    // still be walking it.
    for (auto& [key, c] : sp.colliders_)
        if (c->AttachedBody() == this) attached.push_back(c);
    for (BoxCollider* c : attached) {
        // Re-adding gives the collider a new key and a new physics collider bound to body_, which
        // therefore had to be created above.
        sp.RemoveCollider(*c);
        sp.AddCollider(*c);
    }
}

void Rigidbody::OnDisable() {
    // A body enabled before there was any physics has nothing to destroy and is not in bodies_.
    if (!ScenePhysics::HasCurrent() || !ScenePhysics::Current().physics_.Contains(body_)) return;
    ScenePhysics& sp = ScenePhysics::Current();
    sp.physics_.DestroyBody(body_);
    body_ = {};
    std::erase(sp.bodies_, this);
}

Vec3 Rigidbody::Velocity() const { return ScenePhysics::Current().physics_.Velocity(body_); }
void Rigidbody::SetVelocity(const Vec3& v) { ScenePhysics::Current().physics_.SetVelocity(body_, v); }
void Rigidbody::AddVelocityChange(const Vec3& c) { ScenePhysics::Current().physics_.AddVelocityChange(body_, c); }
void Rigidbody::SetKinematic(bool on) {
    // The field is kept alongside the physics state because SyncPoses and WriteBack branch on it,
    // and OnEnable builds the next body from it.
    kinematic = on;
    ScenePhysics::Current().physics_.SetKinematic(body_, on);
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    ScenePhysics::Current().physics_.SetUseGravity(body_, on);
}
void Rigidbody::Sleep() { ScenePhysics::Current().physics_.Sleep(body_); }
void Rigidbody::WakeUp() { ScenePhysics::Current().physics_.WakeUp(body_); }
bool Rigidbody::IsSleeping() const { return ScenePhysics::Current().physics_.IsSleeping(body_); }

void BoxCollider::OnEnable() {
    if (ScenePhysics::HasCurrent()) ScenePhysics::Current().AddCollider(*this);
}

void BoxCollider::OnDisable() {
    if (ScenePhysics::HasCurrent()) ScenePhysics::Current().RemoveCollider(*this);
}

void BoxCollider::SetSize(const Vec3& size) {
    // Stored even with no physics to tell, since AddCollider builds the collider from these
    // members. SetCentre and SetTrigger follow the same pattern.
    size_ = size;
    if (ScenePhysics::HasCurrent()) ScenePhysics::Current().physics_.SetColliderSize(collider_, size);
}

void BoxCollider::SetCentre(const Vec3& centre) {
    centre_ = centre;
    if (ScenePhysics::HasCurrent()) ScenePhysics::Current().physics_.SetColliderCentre(collider_, centre);
}

void BoxCollider::SetTrigger(bool trigger) {
    trigger_ = trigger;
    if (ScenePhysics::HasCurrent()) ScenePhysics::Current().physics_.SetColliderTrigger(collider_, trigger);
}

Rigidbody* BoxCollider::AttachedBody() const {
    const std::uint64_t version = GetWorld().LookupVersion();
    // A null answer is cached too, so a collider without a body does not climb its parents again
    // until the version changes.
    if (attachedVersion_ == version) return attachedBody_;
    attachedBody_ = nullptr;
    // The nearest active body wins, starting with the collider's own object. A disabled one is
    // passed over: with a disabled body on the parent and an active one on the grandparent, the
    // grandparent's is the answer.
    for (GameObject* o = &Object(); o && !attachedBody_; o = o->Parent())
        if (auto* body = o->GetBehaviour<Rigidbody>(); body && body->IsActiveAndEnabled()) attachedBody_ = body;
    attachedVersion_ = version;
    return attachedBody_;
}

Vec3 BoxCollider::WorldCentre() const { return ScenePhysics::Current().physics_.ColliderWorldCentre(collider_); }
Vec3 BoxCollider::WorldHalfExtents() const { return ScenePhysics::Current().physics_.ColliderHalfExtents(collider_); }

void ScenePhysics::AddCollider(BoxCollider& c) {
    ColliderDesc d;
    const Rigidbody* body = c.AttachedBody();
    // If the body has not been through its OnEnable, its id is still empty and the collider starts
    // unattached; Rigidbody::OnEnable adds it again.
    d.body = body ? body->body_ : BodyId{};
    d.pose = PoseOf(c.Object());
    d.size = c.size_;
    d.centre = c.centre_;
    d.trigger = c.trigger_;
    d.layer = c.Object().layer;
    // Keys start at 1 and are not reused, so 0 can mean unregistered and a late event for an old
    // key cannot reach a newer collider.
    c.key_ = nextKey_++;
    d.userValue = c.key_;
    c.collider_ = physics_.CreateCollider(d);
    c.lastPose_ = d.pose;
    c.lastLayer_ = d.layer;
    colliders_.emplace_back(c.key_, &c);  // keys only grow, so this keeps the order
}

void ScenePhysics::RemoveCollider(BoxCollider& c) {
    const Rigidbody* body = c.AttachedBody();
    // The owners are noted while the collider can still name them; its exit events will carry
    // nothing but the key.
    const Departed departed{c.key_, c.Object().Ref(), body ? body->Object().Ref() : c.Object().Ref()};
    // Keeps one entry per key. Unregistered colliders all carry key 0 and so share a single entry.
    auto known = std::find_if(departed_.begin(), departed_.end(), [&](const Departed& d) { return d.key == c.key_; });
    if (known != departed_.end()) {
        *known = departed;
    } else {
        departed_.push_back(departed);
    }
    physics_.DestroyCollider(c.collider_);
    if (auto it = FindKey(colliders_, c.key_); it != colliders_.end()) colliders_.erase(it);
    c.collider_ = {};
    c.key_ = 0;
}

BoxCollider* ScenePhysics::Lookup(std::uint64_t key) const {
    auto it = FindKey(colliders_, key);
    return it == colliders_.end() ? nullptr : it->second;
}

void ScenePhysics::SyncPoses() {
    for (Rigidbody* b : bodies_) {
        const Vec3 p = b->Object().Position();
        // Kinematic bodies follow their objects; a dynamic one only when
        // something other than physics moved it.
        if (b->kinematic || p != b->lastWritten_) {
            physics_.SetBodyPosition(b->body_, p);
            physics_.SetBodyRotation(b->body_, b->Object().Rotation());
            // Remembered so that one outside move teleports a dynamic body once, not on every
            // step.
            b->lastWritten_ = p;
        }
    }
    for (auto& [key, c] : colliders_) {
        const Pose pose = PoseOf(c->Object());
        if (!SamePose(pose, c->lastPose_)) {
            physics_.SetColliderPose(c->collider_, pose);
            c->lastPose_ = pose;
        }
        if (c->Object().layer != c->lastLayer_) {
            physics_.SetColliderLayer(c->collider_, c->Object().layer);
            c->lastLayer_ = c->Object().layer;
        }
    }
}

void ScenePhysics::WriteBack() {
    for (Rigidbody* b : bodies_) {
        // A kinematic body is led by its object, so there is nothing to bring back.
        if (b->kinematic) continue;
        const Vec3 p = physics_.BodyPosition(b->body_);
        if (p == b->lastWritten_) continue;
        b->Object().SetPosition(p);
        // Read back instead of storing p: setting a world position under a parent can round, and
        // SyncPoses compares exactly. If 1.5 comes back as 1.4999999, storing 1.5 would look like
        // an outside move at the next step.
        b->lastWritten_ = b->Object().Position();
    }
    // Colliders that moved with their bodies now sit where physics put them.
    for (auto& [key, c] : colliders_)
        if (c->AttachedBody()) c->lastPose_ = PoseOf(c->Object());
}

std::optional<ScenePhysics::Owner> ScenePhysics::OwnerOf(std::uint64_t key) const {
    if (BoxCollider* c = Lookup(key)) {
        const Rigidbody* body = c->AttachedBody();
        return Owner{c->Object().Ref(), body ? body->Object().Ref() : c->Object().Ref()};
    }
    // A collider disabled or destroyed since the last step still owes its exits.
    for (const Departed& d : exiting_)
        if (d.key == key) return Owner{d.object, d.bodyObject};
    // This is also the answer for a collider that a handler removed during the current Dispatch:
    // it sits in departed_, not exiting_, so its remaining events in this batch are skipped.
    return std::nullopt;
}

void ScenePhysics::Dispatch() {
    // Copy: handlers enable, disable and destroy colliders.
    dispatching_ = physics_.Events();
    for (const ContactEvent& e : dispatching_) {
        const auto a = OwnerOf(e.userA);
        const auto b = OwnerOf(e.userB);
        if (!a || !b) continue;
        // Refs are taken before any handler runs, since a handler may destroy either object; each
        // delivery resolves its ref anew.
        const ObjectRef aRef = a->object, bRef = b->object;
        const ObjectRef aBodyRef = a->bodyObject, bBodyRef = b->bodyObject;
        const Vec3 point = e.points.empty() ? Vec3(0.0f) : e.points.front();
        // Each side is told about the other. A normal of (0, 1, 0) reaches a's behaviours
        // unchanged and b's as (0, -1, 0).
        const Collision forA{bRef, bRef, point, e.normal, e.trigger};
        const Collision forB{aRef, aRef, point, -e.normal, e.trigger};
        Deliver(aRef.Get(), e, forA, receivers_);
        // A collider on a child object reports to its body's object as well; the test stops an
        // object that holds both from hearing the event twice.
        if (aBodyRef != aRef) Deliver(aBodyRef.Get(), e, forA, receivers_);
        Deliver(bRef.Get(), e, forB, receivers_);
        if (bBodyRef != bRef) Deliver(bBodyRef.Get(), e, forB, receivers_);
    }
}

void ScenePhysics::FixedStep(float dt) {
    SyncPoses();
    // Colliders removed before this step get their exits from it; those
    // removed by handlers during it get theirs from the next.
    exiting_.swap(departed_);
    departed_.clear();
    physics_.Step(dt);
    // Comes before Dispatch so that handlers see objects where physics left them. An object that a
    // handler then moves keeps its new place, and the next SyncPoses passes it on.
    WriteBack();
    Dispatch();
    exiting_.clear();
}

std::optional<SceneRayHit> ScenePhysics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) const {
    // Queries work on the poses last sent to physics, so a collider whose object moved since the
    // last step is still hit at its old place.
    auto hit = physics_.Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
    if (!hit) return std::nullopt;
    BoxCollider* c = Lookup(hit->userValue);
    // A collider created directly through Physics() may have no entry here, and hitting it then
    // counts as no hit.
    if (!c) return std::nullopt;
    return SceneRayHit{c, hit->point, hit->normal, hit->distance};
}

std::vector<BoxCollider*> ScenePhysics::OverlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                                      bool includeTriggers) const {
    std::vector<BoxCollider*> found;
    for (ColliderId id : physics_.OverlapSphere(centre, radius, layerMask, includeTriggers))
        if (BoxCollider* c = Lookup(physics_.ColliderUserValue(id))) found.push_back(c);
    return found;
}

}  // namespace lw
