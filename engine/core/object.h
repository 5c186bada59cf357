// Scene objects: name, tag, layer, active flag, hierarchy, transform and the
// behaviours attached to them. Objects are reached through ObjectRef, a
// generation-checked handle that reads as none once the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"

namespace lw {

class Behaviour;
class GameObject;
class World;

// The frame-loop callbacks a behaviour type overrides, found at compile time
// so the world calls each behaviour only in the phases it takes part in. An
// override it cannot see (a private one) counts as an override.
enum BehaviourPhase : std::uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };

template <class T>
constexpr std::uint8_t PhasesOf() {
    constexpr bool inheritsFixed = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; };
    constexpr bool inheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; };
    constexpr bool inheritsLate = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; };
    return (inheritsFixed ? 0 : kFixedUpdatePhase) | (inheritsUpdate ? 0 : kUpdatePhase) |
           (inheritsLate ? 0 : kLateUpdatePhase);
}

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    // The object, or nullptr when it was destroyed or never set.
    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;

    std::uint32_t Index() const { return index_; }
    std::uint32_t Generation() const { return generation_; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is never a live generation
};

class GameObject {
public:
    GameObject(World& world, ObjectRef self, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectRef Ref() const { return self_; }
    World& GetWorld() const { return world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    GameObject* Parent() const { return parentObject_; }
    ObjectRef ParentRef() const { return parent_; }
    const std::vector<ObjectRef>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    // Room for `count` children, so parenting up to that many allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    GameObject* Child(std::size_t i) const { return i < children_.size() ? children_[i].Get() : nullptr; }
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    // A direct child by name, or a "a/b/c" path of direct children.
    GameObject* FindChild(std::string_view path) const;
    // The first descendant with that name, depth first, this object excluded.
    GameObject* FindDescendant(std::string_view name) const;
    bool IsDestroyed() const { return destroyed_; }

    // Transform, local to the parent.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        PoseChanged();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        PoseChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        PoseChanged();
    }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // Transform in the world.
    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const { return WorldPose().matrix; }
    Vec3 Position() const { return WorldPose().position; }
    Quat Rotation() const { return WorldPose().rotation; }
    Vec3 LossyScale() const { return WorldPose().scale; }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // Behaviours.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), PhasesOf<T>());
        return ref;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetBehaviourInChildren() const {
        if (auto* t = GetBehaviour<T>()) return t;
        for (const auto& c : children_)
            if (auto* o = c.Get())
                if (auto* t = o->GetBehaviourInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

private:
    friend class World;
    // The world pose, worked out from the parent's when first asked for after
    // a change, with the same operations in the same order as a walk up the
    // parents would use, so cached and recomputed poses are bit for bit equal.
    struct Pose {
        Mat4 matrix{1.0f};
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    const Pose& WorldPose() const {
        if (poseStale_) RefreshPose();
        return pose_;
    }
    void RefreshPose() const;
    // A stale pose means the poses below it are stale too, so marking stops there.
    void PoseChanged() {
        if (!poseStale_) MarkPoseStale();
    }
    void MarkPoseStale();
    void Attach(std::unique_ptr<Behaviour> behaviour, std::uint8_t phases);
    void RefreshActive(bool parentActive);
    void Reparent(GameObject* parent);

    World& world_;
    ObjectRef self_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    ObjectRef parent_;
    // Children go before their parent, so a live object's parent is live.
    GameObject* parentObject_ = nullptr;
    std::vector<ObjectRef> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Pose pose_;
    mutable bool poseStale_ = true;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace lw
