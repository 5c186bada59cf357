// Enter, stay and exit over several steps, and the exits that disabling or
// destroying a touching collider must produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/physics/box_helpers.h"

namespace lw {
namespace {

using Names = std::vector<std::string>;

// A kinematic probe moved by its owner past a fixed box.
class ProbeFixture : public ::testing::Test {
protected:
    // The probe starts at x = -5, clear of the fixed box at the origin. Being kinematic, it stays
    // wherever a test puts it, even inside the other box. The two user values differ so that a
    // mix-up of the sides shows.
    void SetUp() override {
        world.SetGravity(glm::vec3{0.0f});
        probe = world.CreateBody(BodyDesc{.position = {-5, 0, 0}, .kinematic = true});
        ColliderDesc probeDesc = test::BoxAt({-5, 0, 0}, glm::vec3{1.0f}, probe);
        probeDesc.userValue = 100;
        probeBox = world.CreateCollider(probeDesc);
        ColliderDesc fixedDesc = test::BoxAt({0, 0, 0});
        fixedDesc.userValue = 200;
        fixedBox = world.CreateCollider(fixedDesc);
    }

    // Moves the body, and its collider with it, then takes one step. The names cover that step
    // alone, since the events of the step before are gone by then.
    Names StepAt(float x) {
        world.SetBodyPosition(probe, {x, 0, 0});
        world.Step(0.02f);
        return test::EventNames(world);
    }

    PhysicsWorld world;
    BodyId probe;
    ColliderId probeBox;
    ColliderId fixedBox;
};

struct PassCase {
    std::string name;
    bool trigger;
};

class ProbePasses : public ProbeFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ProbePasses, EnterStayExitInOrder) {
    const std::string prefix = GetParam().trigger ? "trigger-" : "";
    // Set before the first step, while nothing touches, so no change of kind gets in among the
    // events.
    world.SetColliderTrigger(fixedBox, GetParam().trigger);
    // Both boxes are one unit wide, so they touch while x lies between -1 and 1. At -1.0 the faces
    // just meet, which already counts as an enter. At 1.2 there is a gap of 0.2, and the exit is
    // reported in that one step only.
    const std::vector<std::pair<float, Names>> steps = {
        {-3.0f, {}},
        {-1.0f, {prefix + "enter"}},
        {-0.5f, {prefix + "stay"}},
        {0.5f, {prefix + "stay"}},
        {1.2f, {prefix + "exit"}},
        {3.0f, {}},
    };
    for (const auto& [x, expected] : steps) {
        EXPECT_EQ(StepAt(x), expected) << "probe at x = " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ProbePasses, ::testing::Values(PassCase{"solid", false}, PassCase{"trigger", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProbeFixture, EventsCarryIdsAndUserValues) {
    StepAt(-0.8f);
    ASSERT_EQ(world.Events().size(), 1u);
    const ContactEvent& event = world.Events()[0];
    EXPECT_EQ(event.a, probeBox);
    EXPECT_EQ(event.b, fixedBox);
    EXPECT_EQ(event.userA, 100u);
    EXPECT_EQ(event.userB, 200u);
    // The probe is on the left, and the normal points from b, the fixed box, to a, the probe.
    EXPECT_NEAR(event.normal.x, -1.0f, 1e-5f);
}

TEST_F(ProbeFixture, DisablingATouchingColliderExitsAndReenablingEnters) {
    StepAt(-0.8f);
    world.SetColliderEnabled(fixedBox, false);
    EXPECT_EQ(StepAt(-0.8f), Names{"exit"});
    // The exit comes once. Although the boxes still overlap, a disabled collider gives no further
    // events.
    EXPECT_EQ(StepAt(-0.8f), Names{});
    world.SetColliderEnabled(fixedBox, true);
    // The contact starts afresh with an enter, not a stay, even though neither box has moved.
    EXPECT_EQ(StepAt(-0.8f), Names{"enter"});
}

TEST_F(ProbeFixture, DestroyingATouchingColliderExitsWithItsUserValue) {
    StepAt(-0.8f);
    world.DestroyCollider(fixedBox);
    // The newcomer is far away and touches nothing. It is there to take over the freed slot before
    // the exit is reported, so looking up the slot at that moment would give 300 instead of 200.
    ColliderDesc reuse = test::BoxAt({50, 0, 0});
    reuse.userValue = 300;
    const ColliderId newcomer = world.CreateCollider(reuse);
    ASSERT_EQ(newcomer.index, fixedBox.index) << "the slot is reused at once";
    EXPECT_EQ(StepAt(-0.8f), Names{"exit"});
    // Both ids share one index, so the comparison rests on the other part of the id. The event
    // must carry the old id and its value from before the destruction.
    EXPECT_EQ(world.Events()[0].b, fixedBox) << "the exit names the destroyed collider";
    EXPECT_EQ(world.Events()[0].userB, 200u);
}

TEST_F(ProbeFixture, TurningIntoATriggerWhileTouchingSwapsTheKind) {
    StepAt(-0.8f);
    world.SetColliderTrigger(fixedBox, true);
    // Both events come from a single step, the exit of the old kind first, so a listener can close
    // the solid contact before the trigger opens.
    EXPECT_EQ(StepAt(-0.8f), (Names{"exit", "trigger-enter"}));
}

TEST_F(ProbeFixture, MovingTheFixedBoxAwayExits) {
    StepAt(-0.8f);
    Pose away;
    away.position = {0, 10, 0};
    // The fixed box has no body, so it is moved through its collider.
    world.SetColliderPose(fixedBox, away);
    EXPECT_EQ(StepAt(-0.8f), Names{"exit"});
}

TEST(ContactOrder, EventsAreSortedByColliderIdsWhateverTheCreationOrder) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3{0.0f});
    std::vector<ColliderId> statics;
    // The boxes are 3 apart and 1 wide, so each mover touches exactly one of them. Both loops use
    // a shuffled order, so the order along x does not match the order of the ids.
    for (float x : {6.0f, 0.0f, 3.0f}) statics.push_back(world.CreateCollider(test::BoxAt({x, 0, 0}, {1, 1, 1})));
    for (float x : {3.0f, 6.0f, 0.0f}) {
        const BodyId body = world.CreateBody(BodyDesc{.position = {x, 0.9f, 0}, .kinematic = true});
        world.CreateCollider(test::BoxAt({x, 0.9f, 0}, glm::vec3{1.0f}, body));
    }
    world.Step(0.02f);
    const auto& events = world.Events();
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 1; i < events.size(); ++i) {
        // Compares a first and then b. Strictly less also rules out the same pair being reported
        // twice.
        EXPECT_LT(std::tie(events[i - 1].a, events[i - 1].b), std::tie(events[i].a, events[i].b));
    }
}

}  // namespace
}  // namespace lw
