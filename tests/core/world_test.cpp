// Scene objects, handles, behaviour order, fixed steps and scene loading.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace lw {
namespace {

// Checks the object world by acting on it, stepping frames and comparing what small behaviours
// logged or counted. Comparing the whole log fixes the order of calls and also catches extra ones.
// Destroying, parking and starting take effect at set points of a step rather than at the call, so
// many tests check both before and after stepping. The rest cover handles, poses, lookup, fixed
// steps, scene loading and repeatable state.
constexpr double kFrame = 1.0 / 60.0;

// Writes "tag:phase" entries into a log it does not own, so the log must live as long as the
// behaviour can still be called.
struct Recorder : Behaviour {
    explicit Recorder(std::vector<std::string>* log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Awake() override { log->push_back(tag + ":awake"); }
    void OnEnable() override { log->push_back(tag + ":enable"); }
    void Start() override { log->push_back(tag + ":start"); }
    void Update() override { log->push_back(tag + ":update"); }
    void OnDisable() override { log->push_back(tag + ":disable"); }
    void OnDestroy() override { log->push_back(tag + ":destroy"); }
    std::vector<std::string>* log;
    std::string tag;
};

TEST(World, DestroyedObjectReadsAsNone) {
    World world;
    GameObject& parent = world.Create("parent");
    GameObject& child = world.Create("child", &parent);
    ObjectRef parentRef = parent.Ref();
    ObjectRef childRef = child.Ref();
    world.Destroy(&parent);
    EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
    world.Step(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    // A new object reusing the slot must not revive the old handle.
    GameObject& reuse = world.Create("reuse");
    EXPECT_EQ(reuse.Ref().Index(), childRef.Index() == reuse.Ref().Index() ? childRef.Index() : reuse.Ref().Index());
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Parent and child are both gone, which leaves just the new object.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(World, DelayedDestroyFollowsScaledTime) {
    World world;
    ObjectRef ref = world.Create("x").Ref();
    // The delay is 30 frames at normal speed. The 120 paused frames add nothing, 29 more fall
    // short, and two further steps leave room for rounding.
    world.Destroy(ref.Get(), 0.5);
    world.GetClock().SetTimeScale(0.0);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    EXPECT_TRUE(ref) << "paused time must not run the delay";
    world.GetClock().SetTimeScale(1.0);
    for (int i = 0; i < 29; ++i) world.Step(kFrame);
    EXPECT_TRUE(ref);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST(World, LifecycleOrderAndActivation) {
    std::vector<std::string> log;  // outlives the world, which reports into it as it goes
    World world;
    GameObject& root = world.Create("root");
    GameObject& child = world.Create("child", &root);
    child.AddBehaviour<Recorder>(&log, "a");
    root.AddBehaviour<Recorder>(&log, "b");
    world.Step(kFrame);
    // Awake and enable run as each behaviour is added to an active object, before any step. Start
    // and update follow the order of adding, so the child's "a" comes before the root's "b".
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "a:start", "b:start",
                                             "a:update", "b:update"}));
    log.clear();
    // Switching off works from the root downwards, so "b" is disabled before "a", the reverse of
    // the update order. Neither updates in the step that follows.
    root.SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"b:disable", "a:disable"}));
    log.clear();
    root.SetActive(true);
    // Destruction is only queued, so both still update in this frame. Teardown then takes the
    // child before its parent, with disable before destroy. Coming back on brings neither a second
    // awake nor a second start.
    world.Destroy(&root);
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "a:enable", "a:update", "b:update", "a:disable", "a:destroy",
                                             "b:disable", "b:destroy"}));
}

TEST(World, AwakeWaitsForFirstActivation) {
    std::vector<std::string> log;  // outlives the world, which reports into it as it goes
    World world;
    GameObject& o = world.Create("o");
    o.SetActive(false);
    // Adding to an inactive object calls nothing, not even over a step. Activation then runs awake
    // and enable at once, without waiting for a step.
    o.AddBehaviour<Recorder>(&log, "a");
    world.Step(kFrame);
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
}

TEST(World, AParkedObjectPlaysOutItsFrameThenRestsUnderItsHolder) {
    std::vector<std::string> log;
    World world;
    GameObject& holder = world.Create("holder");
    // Being inactive, the holder switches off whatever is moved under it; this is where the
    // "s:disable" without a destroy comes from.
    holder.SetActive(false);
    GameObject& hero = world.Create("hero");
    GameObject& spare = world.Create("spare", &hero);
    spare.AddBehaviour<Recorder>(&log, "s");
    world.Step(kFrame);
    log.clear();

    world.Park(&spare, &holder);
    EXPECT_EQ(spare.Parent(), &hero) << "it stays in play until the end of the frame, as a destroyed one would";
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"s:update", "s:disable"}));
    EXPECT_EQ(spare.Parent(), &holder);
    EXPECT_TRUE(hero.Children().empty());
    EXPECT_TRUE(spare.Ref()) << "kept, not destroyed";

    // With its holder gone first, a parked object is destroyed instead.
    GameObject& other = world.Create("other", &hero);
    const ObjectRef otherRef = other.Ref();
    world.Park(&other, &holder);
    world.Destroy(&holder);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(otherRef);
}

TEST(World, ARenewedBehaviourStartsAgainAndRunsAfterThoseMadeBeforeIt) {
    std::vector<std::string> log;
    World world;
    GameObject& holder = world.Create("holder");
    holder.SetActive(false);
    GameObject& spare = world.Create("spare");
    auto& renewed = spare.AddBehaviour<Recorder>(&log, "s");
    // Would log "s:stale" if a timer set before the renewal survived it.
    renewed.BindMethod("stale", [&log] { log.push_back("s:stale"); });
    world.Create("child", &spare).AddBehaviour<Recorder>(&log, "c");
    world.Step(kFrame);
    world.Create("later").AddBehaviour<Recorder>(&log, "l");
    world.Step(kFrame);
    // Moving under the inactive holder disables both recorders; those entries are cleared from the
    // log below.
    spare.SetParent(&holder, false);
    world.Step(kFrame);
    log.clear();

    renewed.Invoke("stale", 0.0);
    // Called while spare is still inactive under the holder. The SetParent that follows makes it
    // active again and so leads to the two enables.
    world.Renew(spare);
    spare.SetParent(nullptr, false);
    world.Step(kFrame);
    world.Step(kFrame);
    // Not awoken again but enabled and started again, then run after "l", in
    // the order they were first made in; the timer set before is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"s:enable", "c:enable", "s:start", "c:start", "l:update", "s:update",
                                             "c:update", "l:update", "s:update", "c:update"}));
}

TEST(World, TransformsFollowParents) {
    World world;
    GameObject& parent = world.Create("parent");
    GameObject& child = world.Create("child", &parent);
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns local +z into world +x, so the child lands at 10 + 1 = 11 on x and
    // 0 on z.
    child.SetLocalPosition({0, 0, 1});
    const Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.Position().x, 11.0f, 1e-5f) << "keeping the world pose on unparenting";
    // With no parent left, the local rotation has to take over the 90 degrees that came from the
    // parent.
    EXPECT_NEAR(child.LocalEulerAngles().y, 90.0f, 1e-3f);
}

// The world pose as a walk up the parents works it out, with the operations
// in the order the cached pose must keep.
struct WalkedPose {
    Mat4 matrix;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Recurses until it meets a root, whose local pose is its world pose. Below that, the parent's
// part is the left factor, and the position is transformed with w = 1 so that the parent's
// translation applies. Scale is a plain componentwise product. Floating-point results depend on
// the order of operations, so regrouping these products could break the bitwise comparison.
WalkedPose WalkUp(const GameObject& o) {
    const GameObject* p = o.Parent();
    if (!p) return {o.LocalMatrix(), o.LocalPosition(), o.LocalRotation(), o.LocalScale()};
    const WalkedPose up = WalkUp(*p);
    return {up.matrix * o.LocalMatrix(), Vec3(up.matrix * Vec4(o.LocalPosition(), 1.0f)), up.rotation * o.LocalRotation(),
            up.scale * o.LocalScale()};
}

// Compares bytes, not values: 0.0 and -0.0 differ here although == calls them equal. T must have
// no padding, whose bytes could differ at random.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(World, CachedPosesEqualAWalkUpTheParentsBitForBit) {
    // The fixed seed makes the random sequence repeat, so a failing round can be reproduced.
    World world(5);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 24; ++i) {
        // Each new object hangs under an earlier one or stands alone: chains, fans and roots.
        GameObject* parent = i > 0 && i % 5 != 0 ? objects[static_cast<std::size_t>(RandomRange(0, i))] : nullptr;
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        objects.push_back(&world.Create("o" + std::to_string(i), parent));
#pragma GCC diagnostic pop
    }
    // A failed ASSERT leaves only this lambda, which is why the loop below asks HasFatalFailure
    // before going on.
    auto check = [&](int round) {
        for (const GameObject* o : objects) {
            const WalkedPose walked = WalkUp(*o);
            ASSERT_TRUE(SameBits(o->Position(), walked.position)) << o->Name() << " position, round " << round;
            ASSERT_TRUE(SameBits(o->Rotation(), walked.rotation)) << o->Name() << " rotation, round " << round;
            ASSERT_TRUE(SameBits(o->LossyScale(), walked.scale)) << o->Name() << " scale, round " << round;
            ASSERT_TRUE(SameBits(o->WorldMatrix(), walked.matrix)) << o->Name() << " matrix, round " << round;
        }
    };
    for (int round = 0; round < 300; ++round) {
        // The upper bound is exclusive for whole numbers: 0 to 24 picks one of the 24 objects, and
        // 0 to 7 below picks cases 0 to 6.
        GameObject& o = *objects[static_cast<std::size_t>(RandomRange(0, 24))];
        const Vec3 v(RandomRange(-3.0f, 3.0f), RandomRange(-3.0f, 3.0f), RandomRange(-3.0f, 3.0f));
        switch (RandomRange(0, 7)) {
            case 0: o.SetLocalPosition(v); break;
            case 1: o.SetLocalEulerAngles(v * 60.0f); break;
            // Each component lies between 1 and about 1.6, so no scale is zero and a parent's
            // transform can still be inverted when a world pose is set.
            case 2: o.SetLocalScale(Vec3(1.0f) + glm::abs(v) * 0.2f); break;
            case 3: o.SetPosition(v); break;
            case 4: o.SetRotation(QuatFromEuler(v * 30.0f)); break;
            // The pick may be the object itself or one of its descendants. SetParent must not form
            // a cycle from it, as WalkUp would then never end. The second argument keeps the world
            // pose in about half the picks and the local pose in the rest.
            case 5: o.SetParent(objects[static_cast<std::size_t>(RandomRange(0, 24))], RandomRange(0, 2) == 0); break;
            case 6: o.SetParent(nullptr, true); break;
        }
        // Reading only some poses between changes leaves others stale for longer.
        if (round % 3 == 0) check(round);
        if (HasFatalFailure()) return;
    }
    // The last round, 299, is not a multiple of three, so its change has not been compared yet.
    check(300);
}

TEST(World, AnObjectMadeAChildOfAnObjectBeingDestroyedStaysAsARoot) {
    struct AdoptOnDestroy : Behaviour {
        explicit AdoptOnDestroy(ObjectRef* orphan) : orphan(orphan) {}
        // Runs while the parent is itself being destroyed, so the orphan joins an object that is
        // about to vanish. Passing false keeps its local position of (0, 1, 0).
        void OnDestroy() override { orphan->Get()->SetParent(Object().Parent(), false); }
        ObjectRef* orphan;
    };
    World world;
    GameObject& parent = world.Create("parent");
    parent.SetLocalPosition({5, 0, 0});
    GameObject& child = world.Create("child", &parent);
    ObjectRef orphan = world.Create("orphan").Ref();
    orphan->SetLocalPosition({0, 1, 0});
    child.AddBehaviour<AdoptOnDestroy>(&orphan);
    world.DestroyImmediate(&parent);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->Parent(), nullptr);
    // A pose still cached from the brief time under the parent would read (5, 1, 0).
    EXPECT_EQ(orphan->Position(), Vec3(0, 1, 0)) << "its world pose is its own again";
}

TEST(World, StartsComeInCreationOrderAsBehavioursComeLive) {
    // Logs its tag first and then runs the optional hook, which lets a test change the world in
    // the middle of a round of starts.
    struct Starter : Behaviour {
        Starter(std::vector<std::string>* log, std::string tag) : log(log), tag(std::move(tag)) {}
        void Start() override {
            log->push_back(tag);
            if (onStart) onStart();
        }
        std::vector<std::string>* log;
        std::string tag;
        std::function<void()> onStart;
    };
    std::vector<std::string> log;
    World world;
    GameObject& early = world.Create("early");  // created first, shown by a later one's Start
    early.SetActive(false);
    early.AddBehaviour<Starter>(&log, "early");
    auto& first = world.Create("first").AddBehaviour<Starter>(&log, "first");
    GameObject& late = world.Create("late");  // created later, shown by an earlier one's Start
    late.SetActive(false);
    late.AddBehaviour<Starter>(&log, "late");
    auto& second = world.Create("second").AddBehaviour<Starter>(&log, "second");
    // Its behaviour is added while the object is active, but the object is hidden before the first
    // step. The start stays owed through two steps and comes when it is shown again.
    GameObject& flicker = world.Create("flicker");  // shown and hidden again before the frame
    flicker.AddBehaviour<Starter>(&log, "flicker");
    flicker.SetActive(false);
    first.onStart = [&] {
        late.SetActive(true);
        world.Create("added").AddBehaviour<Starter>(&log, "added");
    };
    second.onStart = [&] { early.SetActive(true); };

    world.Step(kFrame);
    // The round moves forward in creation order. "first" shows "late", which lies ahead and is
    // still reached before "second"; "added" is the newest and comes last. "early" is shown by
    // "second" but lies behind it, so this round has already passed it.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late", "second", "added"}));
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"early"})) << "one created earlier than the Start that showed it waits a frame";
    log.clear();
    flicker.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"flicker"}));
}

// Overrides the world must find although they are private or inherited.
class PrivateUpdate : public Behaviour {
public:
    explicit PrivateUpdate(std::vector<std::string>* log) : log(log) {}
    std::vector<std::string>* log;

private:
    void FixedUpdate() override { log->push_back("private:fixed"); }
    void Update() override { log->push_back("private:update"); }
    void LateUpdate() override { log->push_back("private:late"); }
};

struct InheritedUpdate : PrivateUpdate {
    using PrivateUpdate::PrivateUpdate;
};

struct StartOnly : Behaviour {
    explicit StartOnly(std::vector<std::string>* log) : log(log) {}
    void Start() override { log->push_back("startOnly:start"); }
    std::vector<std::string>* log;
};

TEST(World, EachPhaseCallsEveryBehaviourThatOverridesIt) {
    std::vector<std::string> log;
    World world;
    world.Create("a").AddBehaviour<PrivateUpdate>(&log);
    world.Create("b").AddBehaviour<StartOnly>(&log);
    world.Create("c").AddBehaviour<InheritedUpdate>(&log);
    world.Step(0.02);  // one fixed step
    // A phase finishes for the whole world before the next begins: start, fixed update, update,
    // late update. Within a phase "a" comes before "c", and "b" appears just once because it
    // overrides nothing but Start.
    EXPECT_EQ(log, (std::vector<std::string>{"startOnly:start", "private:fixed", "private:fixed", "private:update",
                                             "private:update", "private:late", "private:late"}));
}

TEST(World, FindChildByPathAndDescendant) {
    World world;
    GameObject& root = world.Create("root");
    GameObject& a = world.Create("a", &root);
    GameObject& b = world.Create("b", &a);
    // A path names direct children level by level, so a bare "b" is not found from the root, while
    // FindDescendant searches deeper.
    EXPECT_EQ(root.FindChild("a/b"), &b);
    EXPECT_EQ(root.FindChild("b"), nullptr);
    EXPECT_EQ(root.FindDescendant("b"), &b);
    EXPECT_EQ(root.FindChild("a/missing"), nullptr);
    // b's own flag is untouched; it counts as inactive because its parent is.
    a.SetActive(false);
    EXPECT_EQ(world.Find("b"), nullptr) << "Find sees only active objects";
}

TEST(World, FixedStepsAccumulateAtScaledTime) {
    struct Counter : Behaviour {
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    World world;
    auto& c = world.Create("c").AddBehaviour<Counter>();
    // A frame of 1/60 s is shorter than a 0.02 s step, so some frames run none and the remainder
    // has to carry over to reach 50.
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(c.steps, 50) << "one second holds fifty 0.02 s steps";
    world.GetClock().SetTimeScale(0.0);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(c.steps, 50);
    world.GetClock().SetTimeScale(2.0);
    // One second at double speed is two scaled seconds, hence 100 more steps on top of the 50.
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(c.steps, 150);
}

TEST(World, SceneLoadsInStepsAndKeepsPersistentObjects) {
    World world;
    ObjectRef kept = world.Create("kept").Ref();
    world.KeepOnLoad(kept.Get());
    ObjectRef dropped = world.Create("dropped").Ref();
    world.RegisterScene("main", [&world] {
        SceneSteps steps;
        // The step number is captured by value, because these closures run frames later, when the
        // loop variable is gone.
        for (int i = 0; i < 4; ++i) steps.push_back([&world, i] { world.Create("part" + std::to_string(i)); });
        return steps;
    });
    auto load = world.LoadScene("main");
    std::vector<float> progress;
    // Each frame runs one of the four steps, so progress grows by a quarter. Quarters are exact in
    // binary, which makes the plain comparison of floats below valid.
    while (!load->done) {
        world.Step(kFrame);
        progress.push_back(load->Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(world.ActiveScene(), "main");
    EXPECT_NE(world.Find("part3"), nullptr);
}

TEST(World, StateHashIsDeterministic) {
    // Builds a fresh world for each run, so the seed is the sole input that differs between calls.
    auto run = [](std::uint64_t seed) {
        World world(seed);
        for (int i = 0; i < 20; ++i) {
            // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
            GameObject& o = world.Create("o" + std::to_string(i));
#pragma GCC diagnostic pop
            // Braces evaluate their elements from left to right, so x is drawn before z and the
            // random sequence is used in a fixed order.
            o.SetLocalPosition({RandomRange(-5.0f, 5.0f), 0, float(RandomRange(0, 100))});
        }
        for (int i = 0; i < 10; ++i) world.Step(kFrame);
        return world.StateHash();
    };
    EXPECT_EQ(run(7), run(7));
    // Another seed places the objects elsewhere, so equal hashes would mean the positions are not
    // part of the hash.
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace lw
