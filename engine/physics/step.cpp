// One fixed step: carry bodies on sinking supports, integrate, find touching
// pairs, push dynamic bodies out of solid boxes, sleep, and report events.
#include <algorithm>
#include <cmath>

#include "engine/physics/broad_phase.h"
#include "engine/physics/world_state.h"

namespace lw {

namespace {

// Advances the world through a Stepper built for each step, which runs its phases in a fixed
// order. Contacts are found once, after integration; the solver then measures their overlap again
// as pushes move boxes, but looks for no new pairs. The touching set saved at the end serves the
// next step twice: it tells which supports may carry a body, and which pairs enter, stay or exit.
// Working lists live in the state's buffers so their storage can be reused from step to step.
constexpr int kSolverPasses = 4;
// Below this a push leaves a sleeping body asleep: it is rounding, not a hit.
constexpr float kWakeDepth = 1e-4f;
// A body must stay below this speed for kSleepDelay seconds without a break before it sleeps. With
// dt 0.125 that takes four slow steps.
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepDelay = 0.5f;
// A contact counts as support when its normal is this close to straight up.
constexpr float kSupportCosine = 0.5f;
// A support that jumps farther in one step was teleported, not moved.
constexpr float kMaxCarry = 0.5f;

// Lives for one step only: its map from bodies to colliders holds slot indices, so no body or
// collider may be created, destroyed or attached while it runs.
class Stepper {
public:
    explicit Stepper(PhysicsWorld::State& state)
        : state_(state), collidersOfBody_(state.buffers.collidersOfBody), contacts_(state.buffers.contacts) {
        auto& slots = state_.colliders.Slots();
        // Clearing the inner lists instead of rebuilding them keeps their capacity. Static
        // colliders have no body to find, so they land in no list.
        collidersOfBody_.resize(state_.bodies.Slots().size());
        for (auto& list : collidersOfBody_) list.clear();
        for (uint32_t index = 0; index < slots.size(); ++index) {
            if (slots[index].alive && state_.bodies.Find(slots[index].value.body)) {
                collidersOfBody_[slots[index].value.body.index].push_back(index);
            }
        }
        contacts_.clear();
    }

    // The order matters: carrying uses last step's contacts and must precede gravity, solving
    // needs the fresh contacts, and sleep must see velocities after the pushes.
    void Run(float dt) {
        CarryOnSupports();
        Integrate(dt);
        FindContacts();
        Solve();
        UpdateSleep(dt);
        Report();
        // Saved last, so that at the next step the difference between previousBox and box is what
        // the owner moved in between. CarryOnSupports depends on that.
        for (auto& slot : state_.colliders.Slots()) {
            if (slot.alive) slot.value.previousBox = slot.value.box;
        }
    }

private:
    Collider& ColliderAt(uint32_t index) { return state_.colliders.Slots()[index].value; }

    // Null for static and kinematic colliders alike, which the solver then treats as immovable. A
    // sleeping body still counts as movable.
    Body* MovableBody(const Collider& collider) {
        Body* body = state_.bodies.Find(collider.body);
        return body && !body->kinematic ? body : nullptr;
    }

    // Must follow every change of a body's position here. It rebuilds the boxes and raises their
    // versions, which is how OverlapNow learns that its stored result is out of date.
    void Moved(BodyId id) {
        for (uint32_t index : collidersOfBody_[id.index]) state_.Refresh(ColliderAt(index));
    }

    // The part of a move along direction that the body's locks allow, scaled so
    // that it still covers distance along direction; none when fully locked.
    static std::optional<glm::vec3> AllowedMove(const Body& body, const glm::vec3& direction, float distance) {
        // With direction (0.6, 0.8, 0), y locked and distance 0.3, free is (0.6, 0, 0) and along
        // is 0.36. The move is 0.5 on x, which covers 0.3 along direction.
        const glm::vec3 free = glm::mix(direction, glm::vec3{0.0f}, body.locked);
        const float along = glm::dot(free, direction);
        // A nearly blocked direction would otherwise divide by almost zero and fling the body far
        // sideways.
        if (along < 1e-4f) return std::nullopt;
        return free * (distance / along);
    }

    void Push(BodyId id, Body& body, const glm::vec3& direction, float distance) {
        const auto move = AllowedMove(body, direction, distance);
        if (!move) return;
        body.position += *move;
        // Only the speed going into the surface is removed, so sliding survives. Velocity (1, -3,
        // 0) pushed along +y gives into = -3 and leaves (1, 0, 0). The second AllowedMove cannot
        // be empty, as it has the locks and direction that just passed.
        const float into = glm::dot(body.velocity, direction);
        if (into < 0.0f) body.velocity -= *AllowedMove(body, direction, into);
        Moved(id);
    }

    // Without this a body resting on a box that moves down loses the contact
    // every few steps while gravity catches up.
    void CarryOnSupports() {
        const glm::vec3 gravity = state_.gravity;
        // Without gravity there is no up, and normalizing a zero vector would give NaN.
        if (gravity == glm::vec3{0.0f}) return;
        const glm::vec3 up = -glm::normalize(gravity);
        auto& carry = state_.buffers.carry;
        carry.assign(state_.bodies.Slots().size(), {0.0f, glm::vec3{0.0f}});
        for (const TouchingPair& pair : state_.touching) {
            if (pair.trigger) continue;
            // The pairs date from the last step, so either collider may have been destroyed or
            // disabled since.
            Collider* a = state_.colliders.Find(pair.key.a);
            Collider* b = state_.colliders.Find(pair.key.b);
            if (!a || !b || !a->enabled || !b->enabled) continue;
            // Either side may be the support. The stored normal points from b to a, so it is
            // flipped when b is the carried one.
            ConsiderCarry(*a, *b, pair.normal, pair.centroid, up, carry);
            ConsiderCarry(*b, *a, -pair.normal, pair.centroid, up, carry);
        }
        auto& bodies = state_.bodies.Slots();
        for (uint32_t index = 0; index < bodies.size(); ++index) {
            auto& [drop, normal] = carry[index];
            // Only sinking is handled here; a support that rises overlaps the body and Solve
            // pushes it out. Dead slots keep a drop of 0 and are skipped too.
            if (drop >= -1e-6f) continue;
            Body& body = bodies[index].value;
            body.sleeping = false;
            body.restTime = 0.0f;
            if (const auto move = AllowedMove(body, normal, drop)) {
                body.position += *move;
                Moved(BodyId{index, bodies[index].generation});
            }
        }
    }

    // normal points from the support toward the carried collider.
    void ConsiderCarry(const Collider& carried, const Collider& support, const glm::vec3& normal,
                       const glm::vec3& point, const glm::vec3& up, std::vector<std::pair<float, glm::vec3>>& carry) {
        Body* body = MovableBody(carried);
        if (!body || !body->useGravity || glm::dot(normal, up) < kSupportCosine) return;
        // Only static and kinematic supports carry; a dynamic body underneath does not.
        if (MovableBody(support)) return;
        // A body already leaving the surface, as in a jump, must not be pulled back down.
        if (glm::dot(body->velocity, normal) > 0.0f) return;
        const Obb& before = support.previousBox;
        const Obb& now = support.box;
        // Takes the contact point into the support's old frame and back out through its new one,
        // so turning counts as well as sliding. The transpose serves as the inverse because the
        // axes are orthonormal. A support lowered by 0.1 gives a shift of -0.1 along an upward
        // normal.
        const glm::vec3 moved = now.centre + now.axes * (glm::transpose(before.axes) * (point - before.centre));
        const glm::vec3 shift = moved - point;
        if (glm::length(shift) > kMaxCarry) return;
        const float along = glm::dot(shift, normal);
        auto& slot = carry[carried.body.index];
        // With several supports the one sinking most wins; if that sets the body into another,
        // Solve pushes it back out.
        if (along < slot.first) slot = {along, normal};
    }

    void Integrate(float dt) {
        auto& bodies = state_.bodies.Slots();
        for (uint32_t index = 0; index < bodies.size(); ++index) {
            if (!bodies[index].alive) continue;
            Body& body = bodies[index].value;
            if (body.kinematic || body.sleeping) continue;
            // Velocity changes before position, so gravity moves the body in the same step: from
            // rest with gravity -10 and dt 0.1, velocity becomes -1 and the body drops 0.1.
            if (body.useGravity) body.velocity += state_.gravity * dt;
            body.velocity = glm::mix(body.velocity, glm::vec3{0.0f}, body.locked);
            body.position += body.velocity * dt;
            Moved(BodyId{index, bodies[index].generation});
        }
    }

    // At least one side needs a body, but a kinematic one will do, so a kinematic box still gets
    // events against static ones although Solve moves neither.
    bool ShouldPair(const Collider& a, const Collider& b) const {
        const bool aMoves = state_.bodies.Find(a.body) != nullptr;
        const bool bMoves = state_.bodies.Find(b.body) != nullptr;
        if (!aMoves && !bMoves) return false;
        if (aMoves && a.body == b.body) return false;
        return state_.layers.Collides(a.layer, b.layer);
    }

    void FindContacts() {
        auto& entries = state_.buffers.entries;
        auto& pairs = state_.buffers.pairs;
        entries.clear();
        auto& slots = state_.colliders.Slots();
        for (uint32_t index = 0; index < slots.size(); ++index) {
            if (!slots[index].alive || !slots[index].value.enabled) continue;
            const Collider& collider = slots[index].value;
            // Widened so that boxes with a small gap still reach CollideBoxes, which is given the
            // same margin.
            const glm::vec3 margin{kContactMargin};
            entries.push_back(BroadEntry{index, Aabb{collider.bounds.min - margin, collider.bounds.max + margin},
                                         state_.bodies.Find(collider.body) != nullptr});
        }
        // Report merges contacts_ by key, and the loop below keeps this order, so the pairs must
        // come sorted by slot index with the smaller index first.
        FindOverlappingPairs(entries, pairs);
        for (const auto& [first, second] : pairs) {
            const Collider& a = ColliderAt(first);
            const Collider& b = ColliderAt(second);
            if (!ShouldPair(a, b)) continue;
            auto box = CollideBoxes(a.box, b.box, kContactMargin);
            if (!box) continue;
            StepContact contact;
            contact.key = PairKey{state_.IdOf(first), state_.IdOf(second)};
            contact.a = first;
            contact.b = second;
            contact.trigger = a.trigger || b.trigger;
            contact.box = *box;
            contacts_.push_back(contact);
        }
    }

    // The overlap of a contact's boxes as they are now; worked out again only
    // when a push has moved one of them since.
    static std::optional<BoxOverlap> OverlapNow(StepContact& contact, const Collider& a, const Collider& b) {
        // Each Refresh raises boxVersion, so equal versions mean neither box has been rebuilt
        // since the last measurement.
        if (!contact.overlapKnown || contact.versionA != a.boxVersion || contact.versionB != b.boxVersion) {
            contact.overlap = OverlapBoxes(a.box, b.box, 0.0f);
            contact.versionA = a.boxVersion;
            contact.versionB = b.boxVersion;
            contact.overlapKnown = true;
        }
        return contact.overlap;
    }

    void Solve() {
        // Pushing a body out of one box can press it into another, so the contacts are gone over
        // several times.
        for (int pass = 0; pass < kSolverPasses; ++pass) {
            for (StepContact& contact : contacts_) {
                if (contact.trigger) continue;
                Collider& a = ColliderAt(contact.a);
                Collider& b = ColliderAt(contact.b);
                Body* bodyA = MovableBody(a);
                Body* bodyB = MovableBody(b);
                if (!bodyA && !bodyB) continue;
                const auto box = OverlapNow(contact, a, b);
                if (!box || box->depth <= 0.0f) continue;
                // A body that stays asleep counts as immovable for this contact, and the other one
                // takes the whole push. At depth 0.2 two awake bodies move 0.1 each, a single one
                // 0.2.
                const bool moveA = bodyA && Awake(*bodyA, box->depth);
                const bool moveB = bodyB && Awake(*bodyB, box->depth);
                const float share = moveA && moveB ? 0.5f : 1.0f;
                if (moveA) Push(a.body, *bodyA, box->normal, box->depth * share);
                if (moveB) Push(b.body, *bodyB, -box->normal, box->depth * share);
            }
        }
    }

    static bool Awake(Body& body, float depth) {
        if (body.sleeping && depth > kWakeDepth) {
            body.sleeping = false;
            body.restTime = 0.0f;
        }
        return !body.sleeping;
    }

    void UpdateSleep(float dt) {
        for (auto& slot : state_.bodies.Slots()) {
            Body& body = slot.value;
            if (!slot.alive || body.kinematic || body.sleeping) continue;
            // Solve has already removed the speed that gravity added into the support, so a
            // resting body reads as slow here. One fast step restarts the count.
            body.restTime = glm::length(body.velocity) < kSleepSpeed ? body.restTime + dt : 0.0f;
            if (body.restTime >= kSleepDelay) {
                body.sleeping = true;
                body.velocity = glm::vec3{0.0f};
            }
        }
    }

    void Wake(ColliderId id) {
        const Collider* collider = state_.colliders.Find(id);
        if (!collider) return;
        if (Body* body = state_.bodies.Find(collider->body)) {
            body->sleeping = false;
            body->restTime = 0.0f;
        }
    }

    // The user values come from the saved pair, so an exit can be reported for a collider that no
    // longer exists. Enter and exit wake both bodies; stay must not, or nothing resting on a
    // surface could remain asleep. Since sleep was updated earlier, the waking takes effect in the
    // next step.
    void Emit(ContactPhase phase, const TouchingPair& pair, const BoxContact* box) {
        ContactEvent event;
        event.phase = phase;
        event.trigger = pair.trigger;
        event.a = pair.key.a;
        event.b = pair.key.b;
        event.userA = pair.userA;
        event.userB = pair.userB;
        if (box) {
            event.normal = box->normal;
            event.points = box->points;
        }
        state_.events.push_back(event);
        if (phase != ContactPhase::stay) {
            Wake(pair.key.a);
            Wake(pair.key.b);
        }
    }

    // Walks the old and new touching sets together in key order.
    void Report() {
        auto& touching = state_.buffers.touching;
        touching.clear();
        for (const StepContact& contact : contacts_) {
            // The mean of the contact points is the point that the next step's carry follows on
            // the support.
            glm::vec3 centroid{0.0f};
            for (const glm::vec3& point : contact.box.points) centroid += point;
            centroid /= static_cast<float>(contact.box.points.size());
            touching.push_back(TouchingPair{contact.key, contact.trigger, ColliderAt(contact.a).userValue,
                                            ColliderAt(contact.b).userValue, contact.box.normal, centroid});
        }
        const auto& before = state_.touching;
        size_t previous = 0;
        size_t current = 0;
        const auto exitPrevious = [&] { Emit(ContactPhase::exit, before[previous], nullptr); };
        while (previous < before.size() || current < contacts_.size()) {
            // The smaller key goes first. Old keys 1, 2, 4 against new keys 2, 3 give exit 1, stay
            // 2, enter 3, exit 4.
            if (current == contacts_.size() || (previous < before.size() && before[previous].key < contacts_[current].key)) {
                exitPrevious();
                ++previous;
                continue;
            }
            const TouchingPair& now = touching[current];
            // Normal and points are those found before Solve moved the boxes.
            const BoxContact* box = &contacts_[current].box;
            if (previous < before.size() && before[previous].key == now.key) {
                if (before[previous].trigger == now.trigger) {
                    Emit(ContactPhase::stay, now, box);
                } else {
                    // A pair that changed between solid and trigger ends as its old kind and
                    // begins as its new one.
                    exitPrevious();
                    Emit(ContactPhase::enter, now, box);
                }
                ++previous;
            } else {
                Emit(ContactPhase::enter, now, box);
            }
            ++current;
        }
        // Must come last, because before refers to state_.touching. The old set becomes the
        // scratch list for the next step.
        state_.touching.swap(touching);
    }

    PhysicsWorld::State& state_;
    std::vector<std::vector<uint32_t>>& collidersOfBody_;
    std::vector<StepContact>& contacts_;
};

}  // namespace

void PhysicsWorld::Step(float dt) {
    // Cleared before dt is checked, so a refused step (zero, negative or NaN) leaves no old events
    // to be handled twice.
    state_->events.clear();
    if (!(dt > 0.0f)) return;
    Stepper(*state_).Run(dt);
}

}  // namespace lw
