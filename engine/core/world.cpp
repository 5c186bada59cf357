// The frame loop and object ownership. Order within a frame: scene-load
// step, starts, fixed steps (behaviours, then systems), timed callbacks,
// Update, routines, system frame updates, LateUpdate, destruction.
#include "engine/core/world.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/base/log.h"

namespace lw {
namespace {
// Per thread, so worlds on different threads do not see each other. The constructor saves the old
// value in previous_, so nested worlds behave like a stack.
thread_local World* currentWorld = nullptr;

// Entries must be sorted by ascending id. With ids 2, 5, 5, 8, asking for 5 gives index 3, so an
// insert there goes last among equals.
template <class Entries>
auto FirstAfter(Entries& entries, std::uint64_t id) {
    return std::upper_bound(entries.begin(), entries.end(), id, [](std::uint64_t i, const auto& e) { return i < e.id; });
}

// Gives index 1 for 5 in 2, 5, 5, 8. The id may be absent, so callers must check for the end and
// compare the id found.
template <class Entries>
auto FirstFrom(Entries& entries, std::uint64_t id) {
    return std::lower_bound(entries.begin(), entries.end(), id, [](const auto& e, std::uint64_t i) { return e.id < i; });
}
}  // namespace

// A ref holds an index and a generation, so raising the generation on destruction makes old refs
// stale once the slot is reused. Objects sit on the heap, so a GameObject& survives growth of
// slots_.
struct World::Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
    bool kept = false;
};

// Cancelled by behaviour id, not by pointer. A rate of 0 or less means it fires once; `seq` breaks
// ties between equal due times, and `armed` limits a pass to timers that existed when it began.
struct World::Timer {
    ObjectRef owner;
    std::uint64_t behaviourId = 0;
    Behaviour* behaviour = nullptr;
    std::string method;
    double due = 0.0;
    double rate = 0.0;
    std::uint64_t seq = 0;
    bool armed = false;
};

// `step` returns true while it has more to do. An empty step marks a routine as over; `stopped`
// records a stop that comes while the step is moved out to run.
struct World::Routine {
    ObjectRef owner;
    std::uint64_t behaviourId = 0;
    std::function<bool()> step;
    bool armed = false;
    bool stopped = false;
};

constexpr std::size_t kReservedDestroys = 256;
constexpr std::size_t kReservedRenewals = 128;

struct World::PendingDestroy {
    ObjectRef object;
    double due = 0.0;
    ObjectRef holder;  // parked under it instead, when set
};

World::World(std::uint64_t seed) : random_(seed), previous_(currentWorld) {
    currentWorld = this;
    // Past what a frame of play destroys or parks, so that a busier frame
    // than any before still allocates nothing.
    pendingDestroys_.reserve(kReservedDestroys);
    dueDestroys_.reserve(kReservedDestroys);
    // Past the behaviours of a pooled model, so its first reuse allocates nothing.
    renewing_.reserve(kReservedRenewals);
}

World::~World() {
    // Tear down while this world is still current, so refs resolve.
    World* const before = currentWorld;
    currentWorld = this;
    DestroyAll();
    // If this world was current, the one before it takes over; any other current world stays.
    currentWorld = before == this ? previous_ : before;
}

void World::DestroyAll() {
    for (auto& slot : slots_)
        if (slot.object && !slot.object->Parent() && !slot.object->destroyed_) DestroyNow(*slot.object);
}

World& World::Current() { return *currentWorld; }
bool World::HasCurrent() { return currentWorld != nullptr; }

GameObject& World::Create(std::string name, GameObject* parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        // The slot freed last is reused first. Its generation was raised when it was freed, so the
        // new ref differs from the old one.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.kept = false;
    slot.object = std::make_unique<GameObject>(*this, ObjectRef(index, slot.generation), std::move(name));
    ++liveObjects_;
    GameObject& object = *slot.object;
    if (parent) object.SetParent(parent, false);
    return object;
}

GameObject* World::Get(ObjectRef ref) const {
    if (ref.Index() >= slots_.size()) return nullptr;
    const Slot& slot = slots_[ref.Index()];
    if (slot.generation != ref.Generation() || !slot.object || slot.object->destroyed_) return nullptr;
    return slot.object.get();
}

void World::Destroy(GameObject* object, double delay) {
    if (!object) return;
    // Minus infinity is due whatever the clock reads, so an undelayed request goes in the next
    // flush. A delay of 2 at time 3 makes the object due at 5.
    const double due = delay > 0.0 ? clock_.Time() + delay : -std::numeric_limits<double>::infinity();
    pendingDestroys_.push_back({object->Ref(), due, ObjectRef()});
}

void World::Park(GameObject* object, GameObject* holder) {
    if (!object) return;
    pendingDestroys_.push_back({object->Ref(), -std::numeric_limits<double>::infinity(), holder ? holder->Ref() : ObjectRef()});
}

void World::CollectBehaviours(GameObject& root) {
    for (auto& b : root.behaviours_) renewing_.push_back(b.get());
    for (ObjectRef c : root.children_)
        if (GameObject* child = Get(c)) CollectBehaviours(*child);
}

// Timers, routines and list entries are found by the behaviour's id, so they must be dropped
// before it gets a new one. Sorting by old id keeps the relative order: with 20 as the next id, 4,
// 9 and 6 become 20, 22 and 21.
void World::Renew(GameObject& root) {
    renewing_.clear();
    CollectBehaviours(root);
    std::sort(renewing_.begin(), renewing_.end(), [](const Behaviour* a, const Behaviour* b) { return a->id_ < b->id_; });
    for (Behaviour* b : renewing_) {
        CancelTimers(*b, nullptr);
        StopRoutines(*b);
        Unlist(*b);
        b->started_ = false;
        b->id_ = nextBehaviourId_++;
        // New ids exceed every id in the lists, so appending keeps them sorted for the binary
        // searches.
        if (b->phases_ & kFixedUpdatePhase) fixedUpdates_.push_back({b->id_, b, false});
        if (b->phases_ & kUpdatePhase) updates_.push_back({b->id_, b, false});
        if (b->phases_ & kLateUpdatePhase) lateUpdates_.push_back({b->id_, b, false});
        if (b->live_) QueueStart(*b);
    }
    renewing_.clear();
}

void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(*object);
}

void World::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // Children first, so each behaviour still sees its parent while it goes.
    {
        // A destroyed child erases itself from object.children_, so the walk uses a snapshot, and
        // Get skips children that an earlier one's callbacks already destroyed.
        const SnapshotStack<ObjectRef>::Scope kids(childSnapshots_, object.children_, [](ObjectRef c) { return c; });
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (GameObject* child = Get(kids[i])) DestroyNow(*child);
    }
    for (auto& b : object.behaviours_) {
        if (b->live_) {
            // Cleared before OnDisable, so code called from there sees it as no longer live, and a
            // list walk in progress skips it.
            b->live_ = false;
            MarkReady(*b);
            b->OnDisable();
        }
        b->OnDestroy();
        // Comes after the callbacks, which may still have scheduled timers or added routines that
        // must go too.
        CancelTimers(*b, nullptr);
        StopRoutines(*b);
        Unlist(*b);
        if (b->lookedUp_) LookupChanged();
    }
    // Systems are told before destroyed_ is set, so they can still resolve the object's ref.
    for (System* s : systems_) s->ObjectDestroyed(object);
    object.destroyed_ = true;
    if (GameObject* p = object.Parent()) std::erase(p->children_, object.self_);
    // Objects made its children while it went stay behind as roots.
    for (ObjectRef c : object.children_) {
        if (GameObject* orphan = Get(c)) {
            orphan->parent_ = ObjectRef();
            orphan->parentObject_ = nullptr;
            orphan->PoseChanged();
            LookupChanged();
        }
    }
    Slot& slot = slots_[object.self_.Index()];
    // Moved to a local so that the object, whose self_ is read below, lasts until the function
    // returns.
    auto owned = std::move(slot.object);
    slot.generation = slot.generation == std::numeric_limits<std::uint32_t>::max() ? 1 : slot.generation + 1;
    freeSlots_.push_back(object.self_.Index());
    --liveObjects_;
}

// The lowest slot wins between equal names. Objects inactive themselves or through a parent are
// not found.
GameObject* World::Find(std::string_view name) const {
    for (const auto& slot : slots_)
        if (slot.object && !slot.object->destroyed_ && slot.object->ActiveInHierarchy() && slot.object->Name() == name)
            return slot.object.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& slot : slots_)
        if (slot.object && !slot.object->destroyed_ && slot.object->ActiveInHierarchy() && slot.object->tag == tag)
            return slot.object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& slot : slots_)
        if (slot.object && !slot.object->destroyed_ && slot.object->ActiveInHierarchy() && slot.object->tag == tag)
            found.push_back(slot.object.get());
    return found;
}

void World::KeepOnLoad(GameObject* root) {
    if (!root) return;
    while (root->Parent()) root = root->Parent();
    // The flag sits on the root's slot because RunSceneStep looks at roots only; Create clears it
    // when the slot is reused.
    slots_[root->Ref().Index()].kept = true;
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (const auto& slot : slots_)
        if (slot.object && !slot.object->destroyed_) visit(*slot.object);
}

void World::AddSystem(System* system) { systems_.push_back(system); }
void World::RemoveSystem(System* system) { std::erase(systems_, system); }

// The behaviour is numbered and listed before RefreshBehaviour, which may run Awake and OnEnable,
// and these may already schedule timers under its id.
void World::Register(Behaviour& b) {
    b.id_ = nextBehaviourId_++;
    if (b.phases_ & kFixedUpdatePhase) fixedUpdates_.push_back({b.id_, &b, false});
    if (b.phases_ & kUpdatePhase) updates_.push_back({b.id_, &b, false});
    if (b.phases_ & kLateUpdatePhase) lateUpdates_.push_back({b.id_, &b, false});
    if (b.lookedUp_) LookupChanged();
    RefreshBehaviour(b);
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.waiting_) return;
    b.waiting_ = true;
    // Inserted by id, not appended: a behaviour made early but enabled late still starts before
    // younger ones that wait.
    waitingToStart_.insert(FirstAfter(waitingToStart_, b.id_), Entry{b.id_, &b, false});
}

// Entries are emptied, not erased, because this can run from a callback while a list is walked,
// and erasing would shift the indexes. Step and RunStarts drop the empty ones later.
void World::Unlist(Behaviour& b) {
    for (auto* list : {&fixedUpdates_, &updates_, &lateUpdates_}) {
        auto it = FirstFrom(*list, b.id_);
        if (it != list->end() && it->id == b.id_) {
            it->behaviour = nullptr;
            it->ready = false;
            listsHaveGaps_ = true;
        }
    }
    if (!b.waiting_) return;
    b.waiting_ = false;
    for (auto it = FirstFrom(waitingToStart_, b.id_); it != waitingToStart_.end() && it->id == b.id_; ++it)
        it->behaviour = nullptr;
}

void World::MarkReady(const Behaviour& b) {
    // Needing both keeps the per-frame callbacks from coming before Start or while the behaviour
    // is disabled.
    const bool ready = b.started_ && b.live_;
    const std::pair<std::uint8_t, std::vector<Entry>*> lists[] = {
        {kFixedUpdatePhase, &fixedUpdates_}, {kUpdatePhase, &updates_}, {kLateUpdatePhase, &lateUpdates_}};
    for (const auto& [phase, list] : lists) {
        if (!(b.phases_ & phase)) continue;
        auto it = FirstFrom(*list, b.id_);
        if (it != list->end() && it->id == b.id_ && it->behaviour) it->ready = ready;
    }
}

// Calls OnEnable or OnDisable only when the live state changes. Awake depends on the object's
// activity alone, so a disabled behaviour on an active object is awoken too.
void World::RefreshBehaviour(Behaviour& b) {
    if (b.owner_->destroyed_) return;
    if (!b.awoken_ && b.owner_->ActiveInHierarchy()) {
        b.awoken_ = true;
        b.Awake();
    }
    // Read after Awake, which may have switched the behaviour or its object off; no OnEnable
    // follows then.
    const bool now = b.IsActiveAndEnabled();
    if (now == b.live_) return;
    // Set before the callbacks, so a nested refresh that finds the same state returns at once.
    b.live_ = now;
    MarkReady(b);
    if (now) {
        QueueStart(b);
        b.OnEnable();
    } else {
        b.OnDisable();
    }
}

void World::ScheduleTimer(Behaviour& b, const std::string& method, double delay, double rate) {
    Timer t;
    t.owner = b.ObjectRefOf();
    t.behaviourId = b.id_;
    t.behaviour = &b;
    t.method = method;
    t.due = clock_.Time() + std::max(0.0, delay);
    t.rate = rate;
    t.seq = nextTimerSeq_++;
    timers_.push_back(std::move(t));
}

// A null `method` matches every timer of the behaviour.
void World::CancelTimers(const Behaviour& b, const std::string* method) {
    std::erase_if(timers_, [&](const Timer& t) { return t.behaviourId == b.id_ && (!method || t.method == *method); });
}

bool World::HasTimer(const Behaviour& b, const std::string* method) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.behaviourId == b.id_ && (!method || t.method == *method); });
}

void World::AddRoutine(Behaviour& b, std::function<bool()> step) {
    routines_.push_back({b.ObjectRefOf(), b.id_, std::move(step), false, false});
}

void World::StopRoutines(const Behaviour& b) {
    for (auto& r : routines_)
        if (r.behaviourId == b.id_) {
            // Emptied rather than erased, since RunRoutines may be walking the list by index. A
            // running step has been moved out, so only `stopped` keeps it from being put back.
            r.step = nullptr;
            r.stopped = true;
        }
}

template <class F>
void World::ForEachLive(const std::vector<Entry>& list, F call) {
    const std::size_t count = list.size();  // those added now start next frame
    // Walked by index, as a callback may attach behaviours and so move the vector's storage.
    for (std::size_t i = 0; i < count; ++i)
        if (list[i].ready) call(*list[i].behaviour);
}

void World::RunStarts() {
    // In creation order. One that comes live during a Start starts in this
    // pass when it was created after the one starting, else next frame. One
    // found not live leaves the queue until it comes live again.
    std::size_t i = 0;
    while (i < waitingToStart_.size()) {
        const Entry entry = waitingToStart_[i];
        if (!entry.behaviour) {
            ++i;
            continue;
        }
        Behaviour& b = *entry.behaviour;
        waitingToStart_[i].behaviour = nullptr;
        b.waiting_ = false;
        if (!b.IsActiveAndEnabled()) {
            ++i;
            continue;
        }
        b.started_ = true;
        MarkReady(b);
        b.Start();
        // Searched again because inserts shift positions. With 3, 5, 9 queued and 5 starting, a 7
        // that comes live is next, before 9; a 4 lands behind and stays queued for the next frame.
        i = static_cast<std::size_t>(FirstAfter(waitingToStart_, entry.id) - waitingToStart_.begin());
    }
    std::erase_if(waitingToStart_, [](const Entry& e) { return !e.behaviour; });
}

void World::RunTimers() {
    // Callbacks scheduled while this runs wait for the next frame, and a
    // repeating one fires at most once a frame.
    for (auto& t : timers_) t.armed = true;
    const double now = clock_.Time();
    // Each round searches afresh, as the last callback may have added or cancelled timers. The
    // earliest due fires first, then the lowest seq.
    for (;;) {
        std::size_t best = timers_.size();
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            const Timer& t = timers_[i];
            if (!t.armed || t.due > now) continue;
            if (best == timers_.size() || t.due < timers_[best].due ||
                (t.due == timers_[best].due && t.seq < timers_[best].seq))
                best = i;
        }
        if (best == timers_.size()) return;
        Timer& fired = timers_[best];
        const ObjectRef owner = fired.owner;
        Behaviour* const behaviour = fired.behaviour;
        // The name is read only before the method runs, which may add timers,
        // so a repeating one can lend its own; a one-shot one gives it up.
        std::string taken;
        const std::string* method = &fired.method;
        if (fired.rate > 0.0) {
            // Counted from the old due time, not from now, so the rhythm does not drift. Due at
            // 1.0 with rate 0.5, at time 2.2 it fires once, is then due at 1.5 and fires again
            // next frame.
            fired.due += fired.rate;
            fired.seq = nextTimerSeq_++;
            fired.armed = false;
        } else {
            taken = std::move(fired.method);
            method = &taken;
            timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(best));
        }
        if (!Get(owner)) continue;
        if (!behaviour->CallMethod(*method))
            LogWarn("timed callback " + *method + " has no method on " + owner.Get()->Name());
    }
}

void World::RunRoutines() {
    for (auto& r : routines_) r.armed = true;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].armed || !routines_[i].step) continue;
        GameObject* owner = Get(routines_[i].owner);
        if (!owner || !owner->ActiveInHierarchy()) {
            // An inactive owner ends the routine for good; activating the object again does not
            // resume it.
            routines_[i].step = nullptr;
            continue;
        }
        // Taken out while it runs, as the list may grow and move its items;
        // put back unless it finished or was stopped meanwhile.
        std::function<bool()> step = std::move(routines_[i].step);
        routines_[i].step = nullptr;
        if (step() && !routines_[i].stopped) routines_[i].step = std::move(step);
    }
    std::erase_if(routines_, [](const Routine& r) { return !r.step; });
}

void World::RegisterScene(std::string name, std::function<SceneSteps()> build) {
    for (auto& scene : scenes_)
        if (scene.first == name) {
            scene.second = std::move(build);
            return;
        }
    scenes_.emplace_back(std::move(name), std::move(build));
}

std::shared_ptr<const SceneLoad> World::LoadScene(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    for (auto& scene : scenes_)
        if (scene.first == name) {
            loading_ = load;
            loadingSteps_.clear();
            return load;
        }
    LogError("no scene named " + name);
    // Marked done so that a caller polling the load does not wait forever; the active scene stays
    // as it was.
    load->done = true;
    return load;
}

void World::RunSceneStep() {
    if (!loading_) return;
    // Holds on the first call for a load: old objects go before the builder is asked for its
    // steps. The first step runs in this same call, so three steps take three frames, and a scene
    // without steps finishes at once.
    if (loading_->stepsTotal == 0 && loading_->stepsDone == 0 && loadingSteps_.empty()) {
        for (auto& slot : slots_)
            if (slot.object && !slot.kept && !slot.object->Parent()) DestroyNow(*slot.object);
        for (auto& scene : scenes_)
            if (scene.first == loading_->name) loadingSteps_ = scene.second();
        loading_->stepsTotal = loadingSteps_.size();
    }
    if (loading_->stepsDone < loadingSteps_.size()) {
        auto step = loadingSteps_[loading_->stepsDone];
        step();
        ++loading_->stepsDone;
    }
    if (loading_->stepsDone >= loadingSteps_.size()) {
        loading_->done = true;
        activeScene_ = loading_->name;
        loading_.reset();
        loadingSteps_.clear();
    }
}

void World::FlushDestroys() {
    const double now = clock_.Time();
    // Due requests move to a second list first, because DestroyNow runs callbacks that may append
    // to pendingDestroys_. Requests made there wait for the next flush.
    dueDestroys_.clear();
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
        if (p.due > now) return false;
        dueDestroys_.push_back(p);
        return true;
    });
    for (const PendingDestroy& p : dueDestroys_) {
        GameObject* o = Get(p.object);
        // Already gone when it was requested twice or went along with its parent.
        if (!o) continue;
        if (GameObject* holder = Get(p.holder)) o->SetParent(holder, false);
        else DestroyNow(*o);
    }
}

void World::Step(double realDelta) {
    const int steps = clock_.BeginFrame(realDelta);
    RunSceneStep();
    RunStarts();
    for (int i = 0; i < steps; ++i) {
        clock_.BeginFixedStep();
        ForEachLive(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
        for (System* s : systems_) s->FixedStep(clock_.FixedDeltaTime());
        clock_.EndFixedStep();
    }
    RunTimers();
    ForEachLive(updates_, [](Behaviour& b) { b.Update(); });
    RunRoutines();
    for (System* s : systems_) s->FrameUpdate(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
    ForEachLive(lateUpdates_, [](Behaviour& b) { b.LateUpdate(); });
    FlushDestroys();
    // Done last, when none of these lists is being walked, and after FlushDestroys so that the
    // gaps it leaves go too.
    if (listsHaveGaps_) {
        for (auto* list : {&fixedUpdates_, &updates_, &lateUpdates_})
            std::erase_if(*list, [](const Entry& e) { return !e.behaviour; });
        listsHaveGaps_ = false;
    }
}

// Bytes are folded in one by one, so the order of slots counts. Poses are local and taken bit for
// bit: 0.0 and -0.0 are mixed in as different values.
std::uint64_t World::StateHash() const {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
    };
    ForEachObject([&](GameObject& o) {
        mix(o.Name().data(), o.Name().size());
        const bool active = o.ActiveInHierarchy();
        mix(&active, sizeof active);
        const Vec3 p = o.LocalPosition();
        const Quat q = o.LocalRotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
    });
    return h;
}

}  // namespace lw
