// Scene object hierarchy and transforms. World poses are derived from the
// parent chain when asked for and kept until the object or a parent moves, so
// moving a parent moves its children at once.
#include "engine/core/object.h"

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace lw {

// Resolves handles, keeps the object tree with its active flags, and works out world poses on
// demand. Transform setters change local values and mark the cached pose stale from here down; the
// next read climbs to the nearest fresh parent and rebuilds from there. Active state is pushed at
// once instead, to an object's own behaviours first and then to its children. Changing the parent
// affects both, so it marks poses stale and then refreshes the active state.
GameObject* ObjectRef::Get() const {
    if (generation_ == 0 || !World::HasCurrent()) return nullptr;
    return World::Current().Get(*this);
}

GameObject::GameObject(World& world, ObjectRef self, std::string name)
    : world_(world), self_(self), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour, std::uint8_t phases) {
    behaviour->owner_ = this;
    behaviour->phases_ = phases;
    Behaviour& b = *behaviour;
    behaviours_.push_back(std::move(behaviour));
    // Registered last, when the owner and phases are set and the object already holds the
    // behaviour.
    world_.Register(b);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    {
        const SnapshotStack<Behaviour*>::Scope own(world_.behaviourSnapshots_, behaviours_,
                                                   [](const std::unique_ptr<Behaviour>& b) { return b.get(); });
        for (std::size_t i = 0; i < own.size(); ++i) own[i]->OnActiveSelfChanged();
    }
    // The parent is read only now because a callback above may have moved this object elsewhere.
    const GameObject* p = Parent();
    RefreshActive(p ? p->ActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend on this result and their own flag, so an unchanged result ends the walk.
    // Under an inactive parent, SetActive(true) stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (const auto& b : behaviours_)
        if (b->lookedUp_) {
            world_.LookupChanged();
            break;
        }
    // Behaviours may add behaviours or reparent; walk copies.
    {
        const SnapshotStack<Behaviour*>::Scope own(world_.behaviourSnapshots_, behaviours_,
                                                   [](const std::unique_ptr<Behaviour>& b) { return b.get(); });
        for (std::size_t i = 0; i < own.size(); ++i) world_.RefreshBehaviour(*own[i]);
    }
    const SnapshotStack<ObjectRef>::Scope kids(world_.childSnapshots_, children_, [](ObjectRef c) { return c; });
    // The current flag is passed on, not `now`, since a callback may have toggled this object
    // meanwhile. Children destroyed by then resolve to null and are skipped.
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (GameObject* child = kids[i].Get()) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == this) return;
    for (GameObject* p = parent; p; p = p->Parent())
        if (p == this) return;  // would make a cycle
    // Taken before Reparent, after which the same calls would answer relative to the new parent.
    const Vec3 pos = Position();
    const Quat rot = Rotation();
    const Vec3 scale = LossyScale();
    Reparent(parent);
    if (keepWorldPose) {
        SetPosition(pos);
        SetRotation(rot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local 3, and 2 * 3 gives 6 again. An
        // axis where the parent is 0 keeps the world value to avoid dividing by zero.
        SetLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    RefreshActive(parent ? parent->ActiveInHierarchy() : true);
}

void GameObject::Reparent(GameObject* parent) {
    if (parentObject_) std::erase(parentObject_->children_, self_);
    parent_ = parent ? parent->Ref() : ObjectRef();
    parentObject_ = parent;
    if (parent) parent->children_.push_back(self_);
    // The local values are unchanged but now hang from another parent, so cached world poses from
    // here down no longer hold.
    PoseChanged();
    world_.LookupChanged();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (ObjectRef c : at->children_) {
            const GameObject* child = c.Get();
            if (child && child->name_ == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        // For "a/b" the first pass matches "a" and leaves "b"; the second finds no slash and
        // leaves an empty path, ending the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (ObjectRef c : children_) {
        GameObject* child = c.Get();
        if (!child) continue;
        if (child->name_ == name) return child;
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

Mat4 GameObject::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    // A point is scaled first, then rotated, then moved.
    return glm::scale(m, localScale_);
}

void GameObject::RefreshPose() const {
    const Mat4 local = LocalMatrix();
    if (const GameObject* p = parentObject_) {
        const Pose& up = p->WorldPose();
        pose_.matrix = up.matrix * local;
        pose_.position = Vec3(up.matrix * Vec4(localPosition_, 1.0f));
        pose_.rotation = up.rotation * localRotation_;
        // Multiplied axis by axis without regard to rotation, so it is approximate when a rotated
        // child sits under an unevenly scaled parent.
        pose_.scale = up.scale * localScale_;
    } else {
        pose_ = {local, localPosition_, localRotation_, localScale_};
    }
    poseStale_ = false;
}

void GameObject::MarkPoseStale() {
    poseStale_ = true;
    for (ObjectRef c : children_)
        if (GameObject* child = world_.Get(c)) child->PoseChanged();
}

void GameObject::SetPosition(const Vec3& world) {
    const GameObject* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void GameObject::SetRotation(const Quat& world) {
    const GameObject* p = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to recover the
    // local part.
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

Vec3 GameObject::TransformPoint(const Vec3& local) const { return Vec3(WorldPose().matrix * Vec4(local, 1.0f)); }

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(WorldPose().matrix) * Vec4(world, 1.0f));
}

}  // namespace lw
