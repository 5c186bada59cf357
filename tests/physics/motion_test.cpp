// Bodies in motion: falling and landing, riding a moving box, sliding up a
// ramp onto a roof, sleeping and waking, kinematic and locked bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "tests/physics/box_helpers.h"

namespace lw {
namespace {

// Fifty steps of this length make one simulated second, so a 100-step limit below means two
// seconds.
constexpr float kDt = 0.02f;

// Reads whatever the latest Step left in Events(), so call it straight after the step in question.
// With the single body and floor pair of FallingBody the result is 0 or 1.
int CountPhase(const PhysicsWorld& world, ContactPhase phase) {
    int count = 0;
    for (const ContactEvent& event : world.Events()) count += event.phase == phase ? 1 : 0;
    return count;
}

// The floor is 1 thick and centred at y = -0.5, so its top lies at y = 0. The unit box on the body
// therefore rests with its centre at y = 0.5, the height the tests compare against.
class FallingBody : public ::testing::Test {
protected:
    void SetUp() override {
        floorPose.position = {0, -0.5f, 0};
        floor = world.CreateCollider(test::BoxAt(floorPose.position, {10, 1, 40}));
        body = world.CreateBody(BodyDesc{.position = {0, 3, 0}});
        // The collider pose is given in world space, not relative to the body. Using the body's
        // own position centres the box on it, so BodyPosition is also the centre of the box.
        world.CreateCollider(test::BoxAt({0, 3, 0}, glm::vec3{1.0f}, body));
    }

    // Stops on the very step that reports the landing, because the event list covers one step and
    // a further Step would replace enter with stay. A failed ASSERT here leaves this helper but
    // not the test that called it.
    void StepUntilLanded() {
        for (int i = 0; i < 100 && CountPhase(world, ContactPhase::enter) == 0; ++i) world.Step(kDt);
        ASSERT_EQ(CountPhase(world, ContactPhase::enter), 1) << "the body should have landed";
    }

    PhysicsWorld world;
    Pose floorPose;
    ColliderId floor;
    BodyId body;
};

TEST_F(FallingBody, LandsAndRestsWithASteadyContact) {
    StepUntilLanded();
    for (int i = 0; i < 200; ++i) {
        world.Step(kDt);
        // The whole list must be one stay. A body that jitters on the surface would show an exit
        // or a fresh enter here, even if its height looked right.
        ASSERT_EQ(test::EventNames(world), std::vector<std::string>{"stay"}) << "step " << i;
    }
    EXPECT_NEAR(world.BodyPosition(body).y, 0.5f, 0.01f);
    // An exact comparison: a resting body may not keep a trace of gravity in its velocity.
    EXPECT_EQ(world.Velocity(body), glm::vec3(0.0f));
}

TEST_F(FallingBody, RidesABoxMovingUpDownAndAlong) {
    StepUntilLanded();
    for (int i = 0; i < 300; ++i) {
        // The 300 steps cover six seconds, nearly three full swings of sin(3t). The floor also
        // slides 0.05 along z per step and ends at -14.95. Being 40 long, it still reaches to z =
        // 5.05, so it stays under the body at z = 0.
        const float t = static_cast<float>(i) * kDt;
        // Up to 3 units per second vertically: faster than gravity catches up.
        floorPose.position = {0, -0.5f + std::sin(t * 3.0f), -0.05f * static_cast<float>(i)};
        // The pose has to be set before Step, so that the contact and the height checked below
        // belong to the same floor position.
        world.SetColliderPose(floor, floorPose);
        world.Step(kDt);
        ASSERT_EQ(test::EventNames(world), std::vector<std::string>{"stay"}) << "step " << i;
        const float top = floorPose.position.y + 0.5f;
        ASSERT_NEAR(world.BodyPosition(body).y - 0.5f, top, 0.02f) << "step " << i;
    }
    EXPECT_NEAR(world.BodyPosition(body).z, 0.0f, 1e-4f) << "without friction the box slides under the body";
}

TEST_F(FallingBody, SleepsAfterRestingAndWakesOnAVelocityChange) {
    StepUntilLanded();
    // These 40 steps are 0.8 seconds of rest. No Sleep call is made here, so the world must put
    // the body to sleep by itself within that time.
    for (int i = 0; i < 40; ++i) world.Step(kDt);
    ASSERT_TRUE(world.IsSleeping(body));
    world.Step(kDt);
    EXPECT_EQ(test::EventNames(world), std::vector<std::string>{"stay"}) << "a sleeping body keeps its contact";
    // The wake-up has to be visible at once, before the next step runs.
    world.AddVelocityChange(body, {0, 5, 0});
    EXPECT_FALSE(world.IsSleeping(body));
    world.Step(kDt);
    // At 5 units per second one step lifts the body by 0.1, less a little for gravity. From 0.5
    // that ends near 0.6, clear of the 0.55 limit.
    EXPECT_GT(world.BodyPosition(body).y, 0.55f);
}

TEST_F(FallingBody, SleepingBodyWakesWhenItsSupportGoes) {
    StepUntilLanded();
    world.Sleep(body);
    world.SetColliderEnabled(floor, false);
    // This step has to notice the lost support, report the exit and wake the body. The fall itself
    // is checked one step later.
    world.Step(kDt);
    EXPECT_EQ(test::EventNames(world), std::vector<std::string>{"exit"});
    EXPECT_FALSE(world.IsSleeping(body));
    world.Step(kDt);
    EXPECT_LT(world.BodyPosition(body).y, 0.5f) << "the woken body falls";
}

TEST_F(FallingBody, SleepingBodyIsWokenAndPushedByARisingBox) {
    StepUntilLanded();
    world.Sleep(body);
    // Raises the floor's top from 0 to 0.2, into the sleeping box. Pushed out again, the box must
    // rest at 0.2 + 0.5 = 0.7.
    floorPose.position.y += 0.2f;
    world.SetColliderPose(floor, floorPose);
    world.Step(kDt);
    EXPECT_FALSE(world.IsSleeping(body));
    EXPECT_NEAR(world.BodyPosition(body).y, 0.7f, 0.01f);
}

TEST_F(FallingBody, KinematicBodyIgnoresGravityAndContacts) {
    world.SetKinematic(body, true);
    // At y = 0.2 the box reaches down to -0.3, well inside the floor, so a dynamic body would be
    // pushed up.
    world.SetBodyPosition(body, {0, 0.2f, 0});
    // If the velocity were applied, one step would move the body by 3 * 0.02 = 0.06. The exact
    // comparison below would catch that, as well as gravity or a push from the floor.
    world.SetVelocity(body, {0, -3, 0});
    world.Step(kDt);
    EXPECT_EQ(world.BodyPosition(body), glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(test::EventNames(world), std::vector<std::string>{"enter"}) << "kinematic contacts still report";
}

TEST(BodyMotion, GravityVectorAndSwitch) {
    PhysicsWorld world;
    world.SetGravity({0, 0, -10});
    const BodyId falling = world.CreateBody(BodyDesc{});
    const BodyId floating = world.CreateBody(BodyDesc{.useGravity = false});
    world.SetVelocity(floating, {1, 0, 0});
    // Ten steps of 0.1 add up to one second, so a gravity of -10 gives a velocity of -10 and a
    // speed of 1 gives a distance of 1. Neither body has a collider, so contacts play no part.
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_NEAR(world.Velocity(falling).z, -10.0f, 1e-4f);
    EXPECT_NEAR(world.BodyPosition(floating).x, 1.0f, 1e-5f);
    EXPECT_EQ(world.BodyPosition(floating).z, 0.0f);
}

TEST(BodyMotion, LockedAxesNeverMove) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BodyDesc{.position = {0, 0.4f, 0}});
    // The flags stand for x, y and z: the body may move vertically only.
    world.SetLockedAxes(body, {true, false, true});
    world.CreateCollider(test::BoxAt({0, 0.4f, 0}, glm::vec3{1.0f}, body));
    ColliderDesc slope = test::BoxAt({0, -0.5f, 0}, {4, 1, 4});
    // Turning about a diagonal axis makes the top face lean along both x and z, so pushing the box
    // out of the slope would shift it on both locked axes if the locks did not hold.
    slope.pose.rotation = test::AboutAxis(30, {1, 1, 0});
    world.CreateCollider(slope);
    // Also pushes directly along the two locked axes, so the locks are tried by velocity as well
    // as by contact.
    world.AddVelocityChange(body, {3, 0, 3});
    for (int i = 0; i < 20; ++i) world.Step(kDt);
    EXPECT_EQ(world.BodyPosition(body).x, 0.0f);
    EXPECT_EQ(world.BodyPosition(body).z, 0.0f);
    EXPECT_EQ(world.Velocity(body).x, 0.0f);
}

// Ground, a 20-degree ramp rising 2 units and a roof at that height, all
// shifted along z by offset.
struct RampTrack {
    static constexpr float kSlope = 20.0f;
    // Keeps the poses as built. ShiftTo starts from these, so they must not be overwritten with
    // moved ones.
    std::vector<std::pair<ColliderId, Pose>> boxes;
    ColliderId roof;

    explicit RampTrack(PhysicsWorld& world) {
        const float radians = glm::radians(kSlope);
        // A surface of 2 / sin(20°) = 5.85 would end exactly at roof height. The extra 0.3 carries
        // it to about 2.1 high at z = 5.78, past the roof's front edge at z = 5.6.
        const float length = 2.0f / std::sin(radians) + 0.3f;
        const glm::vec3 normal{0, std::cos(radians), -std::sin(radians)};
        // The midpoint of the sloping top surface, which starts at the origin. Moving half the
        // thickness against the normal gives the centre of the box itself.
        const glm::vec3 mid = glm::vec3{0, std::sin(radians), std::cos(radians)} * (length * 0.5f);
        Add(world, {0, -0.5f, 0}, {4, 1, 30}, {1, 0, 0, 0});
        // The angle is negative because a positive turn about x would lower the end at positive z.
        Add(world, mid - normal * 0.5f, {4, 1, length}, test::AboutAxis(-kSlope, {1, 0, 0}));
        // The ramp ends a little above the roof, so no side of the roof faces a body coming up.
        roof = Add(world, {0, 1.0f, 5.6f + 15.0f}, {4, 2, 30}, {1, 0, 0, 0});
    }

    // BoxAt supplies the size and its other settings; the pose is then replaced to bring in the
    // rotation.
    ColliderId Add(PhysicsWorld& world, const glm::vec3& position, const glm::vec3& size, const glm::quat& rotation) {
        Pose pose;
        pose.position = position;
        pose.rotation = rotation;
        ColliderDesc desc = test::BoxAt(position, size);
        desc.pose = pose;
        const ColliderId id = world.CreateCollider(desc);
        boxes.emplace_back(id, pose);
        return id;
    }

    // The offset counts from the built position, not from the last shift, so repeated calls do not
    // add up.
    void ShiftTo(PhysicsWorld& world, float offset) {
        for (auto& [id, pose] : boxes) {
            Pose moved = pose;
            moved.position.z += offset;
            world.SetColliderPose(id, moved);
        }
    }
};

// Exit events are skipped because they report a contact that has just ended. Either side of the
// pair may hold the collider, so both are compared.
bool Touches(const PhysicsWorld& world, ColliderId collider) {
    for (const ContactEvent& event : world.Events()) {
        if (event.phase != ContactPhase::exit && (event.a == collider || event.b == collider)) return true;
    }
    return false;
}

TEST(RampToRoof, MovingBodySlidesUpOntoTheRoof) {
    PhysicsWorld world;
    RampTrack track(world);
    const BodyId body = world.CreateBody(BodyDesc{.position = {0, 0.5f, -4}});
    world.CreateCollider(test::BoxAt({0, 0.5f, -4}, glm::vec3{1.0f}, body));
    world.SetVelocity(body, {0, 0, 9});
    // Three seconds at a starting speed of 9, from z = -4. Reaching z > 7 puts the whole box
    // beyond the ramp's end at 5.78.
    for (int i = 0; i < 150; ++i) world.Step(kDt);
    const glm::vec3 position = world.BodyPosition(body);
    EXPECT_GT(position.z, 7.0f);
    // The roof's top is at y = 2, plus half the box.
    EXPECT_NEAR(position.y, 2.5f, 0.02f) << "the body should rest on the roof";
    EXPECT_TRUE(Touches(world, track.roof));
}

TEST(RampToRoof, ApproachingRampLiftsABodyHeldInDepth) {
    PhysicsWorld world;
    RampTrack track(world);
    const BodyId body = world.CreateBody(BodyDesc{.position = {0, 0.5f, -4}});
    world.SetLockedAxes(body, {false, false, true});
    world.CreateCollider(test::BoxAt({0, 0.5f, -4}, glm::vec3{1.0f}, body));
    for (int i = 0; i < 200; ++i) {
        // The track comes closer by 0.12 per step. In the last step the offset is -23.88, so the
        // roof spans z = -18.28 to 11.72 and lies under the body held at z = -4.
        track.ShiftTo(world, -6.0f * kDt * static_cast<float>(i));
        world.Step(kDt);
    }
    const glm::vec3 position = world.BodyPosition(body);
    // Exact, because the ramp pushes along z as well as up and the lock must discard that part
    // completely.
    EXPECT_EQ(position.z, -4.0f);
    EXPECT_NEAR(position.y, 2.5f, 0.02f);
    EXPECT_TRUE(Touches(world, track.roof));
}

}  // namespace
}  // namespace lw
