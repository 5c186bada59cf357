// The world: owner of every scene object, the clock, the random source, the
// timed callbacks and routines, and the frame loop that calls behaviours and
// the engine systems (physics, animation, …) in a fixed order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/snapshot_stack.h"

namespace lw {

// An engine module that takes part in the frame loop.
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void FrameUpdate(float /*dt*/, float /*unscaledDt*/) {}
    virtual void ObjectDestroyed(GameObject&) {}
};

// A scene load in steps; `progress` runs from 0 to 1.
struct SceneLoad {
    std::string name;
    std::size_t stepsDone = 0;
    std::size_t stepsTotal = 0;
    bool done = false;
    float Progress() const { return stepsTotal == 0 ? 1.0f : float(stepsDone) / float(stepsTotal); }
};

using SceneSteps = std::vector<std::function<void()>>;

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread; the one most recently constructed.
    static World& Current();
    static bool HasCurrent();

    Clock& GetClock() { return clock_; }
    Random& GetRandom() { return random_; }

    // Objects.
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    GameObject* Get(ObjectRef ref) const;
    // Destroyed at the end of the frame, or `delay` scaled seconds later.
    void Destroy(GameObject* object, double delay = 0.0);
    // Destroyed now; never call it on an object whose behaviour is running.
    void DestroyImmediate(GameObject* object);
    // Taken out of play when Destroy would take it, but kept: moved under
    // `holder` (an inactive object) for reuse. Destroyed if the holder is gone.
    void Park(GameObject* object, GameObject* holder);
    // Every behaviour in the subtree stands as if just made, in the order they
    // were made in: last in the loop's lists, no timers or routines, and Start
    // to come once live. Awake is not run again. For reusing parked objects;
    // their state beyond that is the reuser's to reset.
    void Renew(GameObject& root);
    GameObject* Find(std::string_view name) const;  // an active object by name
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    void KeepOnLoad(GameObject* root);  // survives scene loads
    // Destroys every object now, kept ones too (shutdown, before the systems go).
    void DestroyAll();
    std::size_t ObjectCount() const { return liveObjects_; }
    // Behaviours ever attached; a change means some object may show something new.
    std::uint64_t BehavioursCreated() const { return nextBehaviourId_ - 1; }
    // Every live object in creation order; for dumps, rendering and tests.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // Systems, called in the order they were added.
    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // Scenes: a name and the steps that build it.
    void RegisterScene(std::string name, std::function<SceneSteps()> build);
    // Starts loading: every object not kept is destroyed, then one step runs per frame.
    std::shared_ptr<const SceneLoad> LoadScene(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }

    // One frame of `realDelta` seconds.
    void Step(double realDelta);

    // Deterministic digest of every object's name, active flag and pose.
    std::uint64_t StateHash() const;

    // Counts the changes that can change what a walk up the hierarchy finds:
    // a reparenting, and a looked-up behaviour attached, enabled, disabled,
    // activated, deactivated or destroyed. What a walk found holds while the
    // count stays the same.
    std::uint64_t LookupVersion() const { return lookupVersion_; }

private:
    friend class Behaviour;
    friend class GameObject;
    friend bool CallObjectMethod(GameObject& object, const std::string& method);
    struct Slot;
    struct Timer;
    struct Routine;
    struct PendingDestroy;
    // A behaviour in one of the lists the loop walks, by creation order; the
    // behaviour is null once it is gone.
    struct Entry {
        std::uint64_t id = 0;
        Behaviour* behaviour = nullptr;
    };

    void Register(Behaviour& behaviour);
    void LookupChanged() { ++lookupVersion_; }
    void QueueStart(Behaviour& behaviour);
    void Unlist(Behaviour& behaviour);
    void RefreshBehaviour(Behaviour& behaviour);
    void ScheduleTimer(Behaviour& behaviour, const std::string& method, double delay, double rate);
    void CancelTimers(const Behaviour& behaviour, const std::string* method);
    bool HasTimer(const Behaviour& behaviour, const std::string* method) const;
    void AddRoutine(Behaviour& behaviour, std::function<bool()> step);
    void StopRoutines(const Behaviour& behaviour);

    void CollectBehaviours(GameObject& root);
    void RunStarts();
    void RunTimers();
    void RunRoutines();
    void RunSceneStep();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    template <class F>
    void ForEachLive(const std::vector<Entry>& list, F call);

    Clock clock_;
    Random random_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    // Only the behaviours that override each callback.
    std::vector<Entry> fixedUpdates_;
    std::vector<Entry> updates_;
    std::vector<Entry> lateUpdates_;
    bool listsHaveGaps_ = false;
    // Live behaviours not started yet (and some that were live since).
    std::vector<Entry> waitingToStart_;
    std::uint64_t nextBehaviourId_ = 1;
    std::uint64_t lookupVersion_ = 1;
    std::vector<Timer> timers_;
    std::uint64_t nextTimerSeq_ = 0;
    std::vector<Routine> routines_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<PendingDestroy> dueDestroys_;  // kept between frames
    std::vector<Behaviour*> renewing_;         // kept between calls
    SnapshotStack<Behaviour*> behaviourSnapshots_;
    SnapshotStack<ObjectRef> childSnapshots_;
    std::vector<System*> systems_;
    std::vector<std::pair<std::string, std::function<SceneSteps()>>> scenes_;
    std::string activeScene_;
    std::shared_ptr<SceneLoad> loading_;
    SceneSteps loadingSteps_;
    World* previous_ = nullptr;
};

// Shorthands for the current world's random source.
inline int RandomRange(int minInclusive, int maxExclusive) {
    return World::Current().GetRandom().Range(minInclusive, maxExclusive);
}
inline float RandomRange(float minInclusive, float maxInclusive) {
    return World::Current().GetRandom().Range(minInclusive, maxInclusive);
}

}  // namespace lw
