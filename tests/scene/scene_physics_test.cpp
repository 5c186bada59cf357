// Physics on scene objects: transforms drive colliders, bodies drive their
// objects, and contacts reach the behaviours of both sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_physics/scene_physics.h"

namespace lw {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes each contact callback to a borrowed log as "own:event:other", such as
// "hero:enter:ground", so a test can tell which side was called and about whom.
struct ContactLog : Behaviour {
    explicit ContactLog(std::vector<std::string>* log) : log(log) {}
    void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(const Collision& c) override { Add("trigger-enter", c); }
    void OnTriggerExit(const Collision& c) override { Add("trigger-exit", c); }
    void Add(const char* what, const Collision& c) {
        log->push_back(Object().Name() + ":" + what + ":" + (c.other ? c.other->Name() : "none"));
    }
    std::vector<std::string>* log;
};

// Member order matters: members are destroyed in reverse, so the physics goes before the world it
// refers to, and the log goes last, after the objects whose behaviours hold a pointer to it.
struct Fixture {
    std::vector<std::string> log;
    World world;
    ScenePhysics physics{world};

    // The size is the full extent around the object's position: a ground 1 high placed at y = -0.5
    // has its top at y = 0.
    GameObject& Box(const char* name, Vec3 at, Vec3 size, bool trigger = false) {
        GameObject& o = world.Create(name);
        o.SetLocalPosition(at);
        o.AddBehaviour<BoxCollider>(size, Vec3(0.0f), trigger);
        o.AddBehaviour<ContactLog>(&log);
        return o;
    }
    GameObject& Body(const char* name, Vec3 at) {
        GameObject& o = Box(name, at, Vec3(1.0f));
        auto& body = o.AddBehaviour<Rigidbody>();
        body.lockedAxes = {true, false, true};
        // Re-enable so the body exists before the collider attaches to it.
        body.SetEnabled(false);
        body.SetEnabled(true);
        return o;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

// The ground's top is at y = 0, so the centre of a unit box comes to rest half its height above
// it, at 0.5, after a drop of 2.5.
TEST(ScenePhysics, BodyFallsMovesItsObjectAndBothSidesHearIt) {
    Fixture f;
    f.Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& hero = f.Body("hero", {0, 3, 0});
    f.Run(120);
    EXPECT_NEAR(hero.Position().y, 0.5f, 0.05f) << "resting on the ground's top";
    EXPECT_TRUE(f.Logged("hero:enter:ground"));
    EXPECT_TRUE(f.Logged("ground:enter:hero"));
}

// The coin's place is local to the chunk, so it starts at world z = 10, well clear of the hero at
// 0. Sixty steps of 0.25 move the chunk by 15, to z = -5. The two unit boxes overlap once the coin
// is nearer than 1, after about 36 steps, and no step is long enough to jump over the hero.
TEST(ScenePhysics, TriggersFollowTheirMovingObjects) {
    Fixture f;
    f.Box("ground", {0, -0.5f, 0}, {10, 1, 40});
    f.Body("hero", {0, 0.5f, 0});
    GameObject& chunk = f.world.Create("chunk");
    chunk.SetLocalPosition({0, 0, 10});
    GameObject& coin = f.Box("coin", {0, 0.5f, 0}, {1, 1, 1}, true);
    coin.SetParent(&chunk, false);
    f.Run(10);
    EXPECT_FALSE(f.Logged("hero:trigger-enter:coin"));
    // The track moves toward the hero; the coin is a child of the moving chunk.
    for (int i = 0; i < 60; ++i) {
        chunk.SetLocalPosition(chunk.LocalPosition() - Vec3(0, 0, 0.25f));
        f.world.Step(kFrame);
    }
    EXPECT_TRUE(f.Logged("hero:trigger-enter:coin"));
    EXPECT_TRUE(f.Logged("coin:trigger-enter:hero"));
}

// Hero and coin share the same place, so the trigger contact starts without any movement, and only
// the hiding can end it. The hidden coin is then destroyed, which covers both ways a collider
// leaves the physics.
TEST(ScenePhysics, HidingAnObjectEndsItsContacts) {
    Fixture f;
    f.Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    f.Body("hero", {0, 0.5f, 0});
    GameObject& coin = f.Box("coin", {0, 0.5f, 0}, {1, 1, 1}, true);
    f.Run(5);
    ASSERT_TRUE(f.Logged("hero:trigger-enter:coin"));
    coin.SetActive(false);
    f.Run(2);
    EXPECT_TRUE(f.Logged("hero:trigger-exit:coin"));
    f.world.Destroy(&coin);
    f.Run(2);  // a destroyed collider must not reach anyone (ASan watches)
}

// No step runs in this test: the attached body must be right straight after each change to the
// hierarchy, a body or an active flag. The search starts at the collider's own object and goes up
// through its parents.
TEST(ScenePhysics, AColliderFindsTheNearestLiveBodyAsTheHierarchyChanges) {
    World world;
    ScenePhysics physics(world);
    GameObject& top = world.Create("top");
    auto& topBody = top.AddBehaviour<Rigidbody>();
    GameObject& middle = world.Create("middle", &top);
    GameObject& leaf = world.Create("leaf", &middle);
    auto& collider = leaf.AddBehaviour<BoxCollider>();
    GameObject& elsewhere = world.Create("elsewhere");
    EXPECT_EQ(collider.AttachedBody(), &topBody);

    auto& middleBody = middle.AddBehaviour<Rigidbody>();
    EXPECT_EQ(collider.AttachedBody(), &middleBody) << "a body added nearer takes over";
    middleBody.SetEnabled(false);
    EXPECT_EQ(collider.AttachedBody(), &topBody) << "a disabled body is passed by";
    middleBody.SetEnabled(true);
    EXPECT_EQ(collider.AttachedBody(), &middleBody);
    leaf.SetParent(&elsewhere);
    EXPECT_EQ(collider.AttachedBody(), nullptr) << "moved under an object without a body";
    leaf.SetParent(&middle);
    EXPECT_EQ(collider.AttachedBody(), &middleBody);
    // The collider's own object first hides, then its parent hides it.
    GameObject& own = world.Create("own", &middle);
    auto& ownBody = own.AddBehaviour<Rigidbody>();
    auto& ownCollider = own.AddBehaviour<BoxCollider>();
    EXPECT_EQ(ownCollider.AttachedBody(), &ownBody);
    ownBody.SetEnabled(false);
    EXPECT_EQ(ownCollider.AttachedBody(), &middleBody);
    EXPECT_EQ(collider.AttachedBody(), &middleBody);
    // Hiding the middle object rules out its own body and leaves both colliders below it to find
    // the top one. The own body was disabled before, so it stays out as well.
    middle.SetActive(false);
    EXPECT_EQ(collider.AttachedBody(), &topBody) << "a body on a hidden object is passed by";
    EXPECT_EQ(ownCollider.AttachedBody(), &topBody);
    // Destroying a parent takes its children along, so the leaf can no longer be found by name.
    world.DestroyImmediate(&middle);
    EXPECT_EQ(world.Find("leaf"), nullptr);
}

// The ray starts at z = 0 and the wall, 1 deep, is centred on z = 10, so its near face is hit at
// 9.5. The second box stands at x = 20, out of reach of both the ray and the sphere.
TEST(ScenePhysics, QueriesReturnSceneColliders) {
    Fixture f;
    GameObject& wall = f.Box("wall", {0, 1, 10}, {4, 2, 1});
    wall.layer = 3;
    f.Box("other", {20, 1, 0}, {1, 1, 1});
    f.Run(3);  // the layer change reaches physics at the next step
    auto hit = f.physics.Raycast({0, 1, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Object(), &wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // The mask has one bit for each layer; clearing bit 3 leaves out the wall, the only thing on
    // the ray.
    EXPECT_FALSE(f.physics.Raycast({0, 1, 0}, {0, 0, 1}, 50.0f, ~(1u << 3)).has_value()) << "masked out";
    const auto near = f.physics.OverlapSphere({0, 1, 9}, 2.0f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->Object(), &wall);
}

}  // namespace
}  // namespace lw
