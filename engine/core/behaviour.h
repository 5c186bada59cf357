// Behaviours: game logic attached to scene objects, called by the world in
// creation order (start, fixed step, frame, late frame), with named methods
// for timed callbacks and animation events, and stepwise routines.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/math.h"
#include "engine/core/object.h"

namespace lw {

// A contact or trigger notification as the physics layer reports it.
struct Collision {
    ObjectRef other;     // the object whose collider we touched
    ObjectRef collider;  // the object carrying that collider (the same unless compound)
    Vec3 point{0.0f};
    Vec3 normal{0.0f};   // points from the other collider toward this one
    bool trigger = false;
};

class Behaviour {
public:
    virtual ~Behaviour() = default;

    GameObject& Object() const { return *owner_; }
    ObjectRef ObjectRefOf() const { return owner_->Ref(); }
    World& GetWorld() const { return owner_->GetWorld(); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // The object's own active flag changed, whether or not its parents are
    // active (so OnEnable/OnDisable may not follow).
    virtual void OnActiveSelfChanged() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(const Collision&) {}
    virtual void OnTriggerStay(const Collision&) {}
    virtual void OnTriggerExit(const Collision&) {}

    // Named methods: what Invoke and animation events call.
    void BindMethod(const std::string& name, std::function<void()> method);
    bool HasMethod(const std::string& name) const { return methods_.count(name) != 0; }
    // False when no method has that name; name is not read once the method runs.
    bool CallMethod(const std::string& name);

    // Timed callbacks on the scaled clock; they wait while the game is paused.
    void Invoke(const std::string& method, double delay);
    void InvokeRepeating(const std::string& method, double delay, double rate);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;
    void CancelInvoke(const std::string& method);
    void CancelInvoke();

    // A routine is resumed once per frame, after Update, until it returns
    // false; routines stop when their object is deactivated or destroyed.
    void StartRoutine(std::function<bool()> step);
    void StopAllRoutines();

protected:
    // For a behaviour that others look for up the hierarchy (a rigid body,
    // which its colliders find): call in the constructor, so the world counts
    // every change to where it is live in World::LookupVersion.
    void MarkLookedUp() { lookedUp_ = true; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    std::uint64_t id_ = 0;  // unique for the world's lifetime
    std::uint8_t phases_ = 0;  // BehaviourPhase bits
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool waiting_ = false;  // in the world's queue of those waiting to start
    bool lookedUp_ = false;
    bool live_ = false;  // last reported IsActiveAndEnabled
    std::map<std::string, std::function<void()>, std::less<>> methods_;
};

// Calls `method` on the first behaviour of `object` that has it (animation
// events and messages); false when none has.
bool CallObjectMethod(GameObject& object, const std::string& method);

}  // namespace lw
