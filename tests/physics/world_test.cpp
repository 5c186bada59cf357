// Handles, layers and the state hash of the physics world.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/physics/box_helpers.h"

namespace lw {
namespace {

using test::BoxAt;

TEST(PhysicsIds, StaleBodyIdIsDetectedAfterSlotReuse) {
    PhysicsWorld world;
    const BodyId old = world.CreateBody(BodyDesc{.position = {1, 2, 3}});
    world.DestroyBody(old);
    const BodyId reused = world.CreateBody(BodyDesc{.position = {7, 7, 7}});
    // A precondition for the rest: if the slot were not reused, the writes through the old id
    // could not reach the new body and the test would prove nothing.
    ASSERT_EQ(reused.index, old.index) << "the freed slot should be reused";
    // The index is equal but the ids differ, so an index alone does not identify a body.
    EXPECT_NE(reused, old);
    EXPECT_FALSE(world.Contains(old));
    EXPECT_TRUE(world.Contains(reused));

    // Writes through a stale id must be dropped silently, without an error and without touching
    // the body now in that slot.
    world.SetBodyPosition(old, {100, 100, 100});
    world.AddVelocityChange(old, {5, 0, 0});
    EXPECT_EQ(world.BodyPosition(reused), glm::vec3(7, 7, 7)) << "a stale id must not reach the new body";
    EXPECT_EQ(world.Velocity(reused), glm::vec3(0.0f));
    EXPECT_EQ(world.BodyPosition(old), glm::vec3(0.0f)) << "stale reads give the default";
    EXPECT_FALSE(world.Contains(BodyId{})) << "a default id is null";
}

TEST(PhysicsIds, StaleColliderIdIsDetectedAfterSlotReuse) {
    PhysicsWorld world;
    ColliderDesc desc = BoxAt({0, 0, 0});
    // The two bodies of data carry different values, so a read or write that lands on the wrong
    // collider shows up as 22 or 99 instead of the expected value.
    desc.userValue = 11;
    const ColliderId old = world.CreateCollider(desc);
    world.DestroyCollider(old);
    desc.userValue = 22;
    const ColliderId reused = world.CreateCollider(desc);
    ASSERT_EQ(reused.index, old.index);
    world.SetColliderUserValue(old, 99);
    world.SetColliderEnabled(old, false);
    EXPECT_FALSE(world.Contains(old));
    EXPECT_EQ(world.ColliderUserValue(reused), 22u);
    EXPECT_TRUE(world.IsColliderEnabled(reused));
    // A stale read gives 0, not the 11 the old collider had and not the 22 of its successor.
    EXPECT_EQ(world.ColliderUserValue(old), 0u);
}

TEST(PhysicsIds, ColliderOnStaleBodyIsRefused) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody({});
    world.DestroyBody(body);
    // Refusal is reported through the null id, so callers have to check the result. The collider
    // is not quietly created as a static one.
    EXPECT_EQ(world.CreateCollider(BoxAt({0, 0, 0}, glm::vec3{1.0f}, body)), ColliderId{});
}

TEST(PhysicsIds, DestroyedBodyLeavesItsCollidersStaticInPlace) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BodyDesc{.position = {0, 5, 0}});
    const ColliderId collider = world.CreateCollider(BoxAt({0, 5, 0}, glm::vec3{1.0f}, body));
    // Lets the body fall a little first, so the place to keep is the current one and differs from
    // where the collider was created.
    world.Step(0.1f);
    const glm::vec3 fallen = world.ColliderWorldCentre(collider);
    world.DestroyBody(body);
    EXPECT_EQ(world.ColliderBody(collider), BodyId{});
    // Had the collider stayed tied to the body's motion, this second step would move it on, and
    // the exact comparison would fail.
    world.Step(0.1f);
    EXPECT_EQ(world.ColliderWorldCentre(collider), fallen) << "a static collider must not fall";
}

TEST(PhysicsIds, AttachedColliderKeepsItsOffsetToTheBody) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BodyDesc{.position = {0, 0, 0}, .useGravity = false});
    ColliderDesc desc = BoxAt({0, 0.5f, 0}, {1, 2, 1}, body);
    desc.centre = {0, 0.25f, 0};
    desc.pose.scale = {1, 2, 1};
    // The offset is fixed here from the difference between the collider's pose and the body's
    // current position. No Step is needed later: moving the body updates the collider at once.
    const ColliderId collider = world.CreateCollider(desc);
    world.SetBodyPosition(body, {3, 1, 0});
    EXPECT_EQ(world.ColliderWorldCentre(collider), glm::vec3(3, 2, 0))
        << "pose 0.5 above the body, centre 0.25 x scale 2";
    // Size and scale multiply before halving: y is 2 * 2 / 2 = 2. The lower bound is then the
    // centre less this, 2 - 2 = 0.
    EXPECT_EQ(world.ColliderHalfExtents(collider), glm::vec3(0.5f, 2.0f, 0.5f));
    EXPECT_EQ(world.ColliderBounds(collider).min, glm::vec3(2.5f, 0.0f, -0.5f));
    // The collider centre is 1 above the body. A quarter turn about z swings that offset from +y
    // to -x, so the centre moves from (3, 2, 0) to (2, 1, 0).
    world.SetBodyRotation(body, test::AboutAxis(90, {0, 0, 1}));
    const glm::vec3 turned = world.ColliderWorldCentre(collider);
    EXPECT_NEAR(turned.x, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
}

TEST(PhysicsLayers, NamesMasksAndMatrix) {
    CollisionLayers layers;
    EXPECT_EQ(layers.IndexOf("Default"), 0);
    layers.SetName(8, "QRZ-Terrain");
    layers.SetName(9, "QRZ-Barrier");
    // Valid indexes run from 0 to 31, one per bit of the mask. Setting a name beyond that has no
    // effect.
    layers.SetName(40, "Nowhere");
    EXPECT_EQ(layers.IndexOf("QRZ-Barrier"), 9);
    EXPECT_EQ(layers.IndexOf("Nowhere"), -1) << "out-of-range names are ignored";
    EXPECT_EQ(layers.IndexOf(""), -1) << "unnamed layers must not match an empty name";
    EXPECT_EQ(layers.Name(8), "QRZ-Terrain");
    EXPECT_EQ(layers.Name(-1), "");
    // The unknown name adds no bit and does not spoil the others: bits 8 and 0 give 257.
    EXPECT_EQ(layers.Mask({"QRZ-Terrain", "Missing", "Default"}), (1u << 8) | 1u);

    EXPECT_TRUE(layers.Collides(8, 9));
    // Written as (9, 8) and read back as (8, 9), so storing just one direction would fail.
    layers.SetCollides(9, 8, false);
    EXPECT_FALSE(layers.Collides(8, 9)) << "the matrix is symmetric";
    EXPECT_TRUE(layers.Collides(9, 9));
    // A layer out of range collides with nothing.
    EXPECT_FALSE(layers.Collides(0, 32));
}

// A small scene with falling, pushed and kinematic bodies; returns the hash
// after a few hundred steps.
uint64_t RunScene(float nudge) {
    PhysicsWorld world;
    world.CreateCollider(BoxAt({0, -0.5f, 0}, {20, 1, 20}));
    ColliderDesc ramp = BoxAt({0, 0.5f, 4}, {4, 1, 4});
    ramp.pose.rotation = test::AboutAxis(-15, {1, 0, 0});
    world.CreateCollider(ramp);
    for (int i = 0; i < 6; ++i) {
        // Six boxes start in three columns at x = -1, 0 and 1, at heights from 2 to 7. For i = 5
        // the start is (1, 7, 1.5).
        const glm::vec3 start{static_cast<float>(i % 3) - 1.0f, 2.0f + static_cast<float>(i),
                              0.3f * static_cast<float>(i)};
        const BodyId body = world.CreateBody(BodyDesc{.position = start});
        world.CreateCollider(BoxAt(start, glm::vec3{0.8f}, body));
        // The nudge grows with i, so body 0 is unaffected, and with 1e-3 the last body gets 2.005
        // instead of 2.
        world.AddVelocityChange(body, {0.0f, 0.0f, 2.0f + nudge * static_cast<float>(i)});
    }
    const BodyId mover = world.CreateBody(BodyDesc{.position = {3, 0.5f, -3}, .kinematic = true});
    world.CreateCollider(BoxAt({3, 0.5f, -3}, glm::vec3{1.0f}, mover));
    for (int step = 0; step < 300; ++step) {
        // Each position is computed from the step number, not added to the last one. By the final
        // step the mover has crossed the scene to about x = -2.98, z = 5.97.
        world.SetBodyPosition(
            mover, {3.0f - 0.02f * static_cast<float>(step), 0.5f, -3.0f + 0.03f * static_cast<float>(step)});
        world.Step(1.0f / 50.0f);
    }
    return world.StateHash();
}

TEST(PhysicsDeterminism, IdenticalRunsGiveTheSameHash) {
    // Every call builds its own world, so equal hashes mean the result depends on the inputs alone
    // and not on leftovers from an earlier run.
    const uint64_t first = RunScene(0.0f);
    EXPECT_EQ(RunScene(0.0f), first);
    EXPECT_NE(RunScene(1e-3f), first) << "the hash must see a small difference in the run";
}

}  // namespace
}  // namespace lw
