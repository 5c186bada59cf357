// Private state of a physics world: slot pools of bodies and colliders, the
// touching pairs of the last step and its events. Shared by the world's files.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/box_geometry.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/physics.h"

namespace lw {

// Slots are reused last-freed first, which keeps id assignment reproducible.
template <typename T>
class SlotPool {
public:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool alive = false;
    };

    template <typename Id>
    Id Add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].value = std::move(value);
        slots_[index].alive = true;
        return Id{index, slots_[index].generation};
    }

    template <typename Id>
    void Remove(Id id) {
        if (!Find(id)) return;
        Slot& slot = slots_[id.index];
        slot.alive = false;
        slot.value = T{};
        ++slot.generation;
        free_.push_back(id.index);
    }

    template <typename Id>
    T* Find(Id id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.alive && slot.generation == id.generation ? &slot.value : nullptr;
    }

    template <typename Id>
    const T* Find(Id id) const {
        return const_cast<SlotPool*>(this)->Find(id);
    }

    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }

private:
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

struct Body {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    bool kinematic = false;
    bool useGravity = true;
    glm::bvec3 locked{false};
    bool sleeping = false;
    float restTime = 0.0f;
};

struct Collider {
    BodyId body;
    Pose local;  // the pose itself when static, the offset to the body otherwise
    glm::vec3 size{1.0f};
    glm::vec3 centre{0.0f};
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    uint64_t userValue = 0;
    Obb box;  // world box, refreshed on every change
    Aabb bounds;
    // What the box's axes and half sizes were made from, with its offset from
    // the pose and its bounds' extent: a move that keeps all four (the track
    // sliding by) only shifts the box.
    struct Shape {
        bool known = false;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{0.0f}, size{0.0f}, centre{0.0f};
        glm::vec3 offset{0.0f}, extent{0.0f};
    } shape;
    Obb previousBox;  // world box at the end of the last step
    uint32_t boxVersion = 0;  // counts refreshes, so a result found on an unchanged box can be kept
};

struct PairKey {
    ColliderId a;
    ColliderId b;
    auto operator<=>(const PairKey&) const = default;
};

struct TouchingPair {
    PairKey key;
    bool trigger = false;
    uint64_t userA = 0;
    uint64_t userB = 0;
    glm::vec3 normal{0.0f};
    glm::vec3 centroid{0.0f};
};

// A touching pair found this step, with the solver's latest view of it.
struct StepContact {
    PairKey key;
    uint32_t a = 0;
    uint32_t b = 0;
    bool trigger = false;
    BoxContact box;
    std::optional<BoxOverlap> overlap;  // at the box versions below
    uint32_t versionA = 0;
    uint32_t versionB = 0;
    bool overlapKnown = false;
};

// Lists a step fills and empties again; kept so that steps reuse their memory.
struct StepBuffers {
    std::vector<std::vector<uint32_t>> collidersOfBody;
    std::vector<std::pair<float, glm::vec3>> carry;
    std::vector<BroadEntry> entries;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<StepContact> contacts;
    std::vector<TouchingPair> touching;
};

struct PhysicsWorld::State {
    CollisionLayers layers;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    SlotPool<Body> bodies;
    SlotPool<Collider> colliders;
    std::vector<TouchingPair> touching;  // by key
    std::vector<ContactEvent> events;
    StepBuffers buffers;

    ColliderId IdOf(uint32_t index) const { return ColliderId{index, colliders.Slots()[index].generation}; }
    Pose WorldPose(const Collider& collider) const;
    void Refresh(Collider& collider) const;
    void RefreshCollidersOf(BodyId body);
};

// How close two boxes must come to count as touching; keeps a resting body in
// contact although each push leaves it exactly on the surface.
inline constexpr float kContactMargin = 0.01f;

}  // namespace lw
