// Ray, sphere and box queries with layer masks and triggers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/physics.h"
#include "tests/physics/box_helpers.h"

namespace lw {
namespace {

// These are layer indexes, not masks. A query needs 1u << index, so the barrier mask is 1u << 9.
constexpr int kTerrain = 8;
constexpr int kBarrier = 9;

// A floor on the terrain layer, a barrier ahead, a coin trigger before it,
// a tilted barrier to the side and a disabled box above.
class QueryScene : public ::testing::Test {
protected:
    // The descriptions are collected first, so that trigger, rotation and enabled can be changed
    // through the returned references before the colliders are created.
    void SetUp() override {
        world.Layers().SetName(kTerrain, "QRZ-Terrain");
        world.Layers().SetName(kBarrier, "QRZ-Barrier");
        Add("floor", {0, -0.5f, 0}, {10, 1, 40}, kTerrain);
        Add("barrier", {0, 1, 10}, {2, 2, 1}, kBarrier);
        ColliderDesc& coin = Add("coin", {0, 1, 5}, glm::vec3{1.0f}, 0);
        coin.trigger = true;
        ColliderDesc& tilted = Add("tilted", {5, 1, 0}, {1, 1, 1}, kBarrier);
        tilted.pose.rotation = test::AboutAxis(45, {0, 1, 0});
        ColliderDesc& off = Add("off", {0, 4, 0}, glm::vec3{1.0f}, 0);
        off.enabled = false;
        // The map runs in name order, so the ids are handed out as barrier, coin, floor, off,
        // tilted. The alphabetical lists expected from id-sorted queries depend on this; creating
        // colliders in another order would break them.
        for (auto& [name, desc] : descs) ids[name] = world.CreateCollider(desc);
    }

    // The reference stays usable after later Add calls, since std::map does not move its elements.
    // A repeated name overwrites the earlier description.
    ColliderDesc& Add(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer) {
        ColliderDesc& desc = descs[name];
        desc = test::BoxAt(position, size);
        desc.layer = layer;
        return desc;
    }

    // Knows only the colliders made in SetUp. One that a test creates itself comes back as "?", so
    // compare such a collider by id.
    std::string Name(ColliderId id) const {
        for (const auto& [name, known] : ids) {
            if (known == id) return name;
        }
        return "?";
    }

    PhysicsWorld world;
    std::map<std::string, ColliderDesc> descs;
    std::map<std::string, ColliderId> ids;
};

struct RayCase {
    std::string name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    std::string expected;  // empty: no hit
    // Measured in world units along the ray, whatever the length of direction. It is not looked at
    // when expected is empty, and neither is normal.
    float distance;
    glm::vec3 normal;
};

TEST_F(QueryScene, RaysFindTheNearestAcceptedBox) {
    const float inf = std::numeric_limits<float>::infinity();
    const uint32_t barrierOnly = 1u << kBarrier;
    // Distances run to the near face: the coin at z = 5 is hit at 4.5 and the barrier at z = 10 at
    // 9.5. The tilted box's nearest edge is at x = 5 - sqrt(0.5); starting at z = 0.1 avoids that
    // edge, where two faces meet, and hits one face 0.1 further on. A ray that starts inside a box
    // does not report it.
    const std::vector<RayCase> cases = {
        {"down onto floor", {0, 2, 0}, {0, -1, 0}, inf, kAllLayers, true, "floor", 2, {0, 1, 0}},
        {"unnormalised direction", {0, 2, 0}, {0, -5, 0}, inf, kAllLayers, true, "floor", 2, {0, 1, 0}},
        {"too short", {0, 2, 0}, {0, -1, 0}, 1.5f, kAllLayers, true, "", 0, {}},
        {"ahead hits coin first", {0, 1, 0}, {0, 0, 1}, inf, kAllLayers, true, "coin", 4.5f, {0, 0, -1}},
        {"ahead without triggers", {0, 1, 0}, {0, 0, 1}, inf, kAllLayers, false, "barrier", 9.5f, {0, 0, -1}},
        {"ahead on barrier layer", {0, 1, 0}, {0, 0, 1}, inf, barrierOnly, true, "barrier", 9.5f, {0, 0, -1}},
        {"mask without the floor", {0, 2, 0}, {0, -1, 0}, inf, barrierOnly, true, "", 0, {}},
        {"onto tilted face",
         {0, 1, 0.1f},
         {1, 0, 0},
         inf,
         kAllLayers,
         true,
         "tilted",
         5.1f - std::sqrt(0.5f),
         glm::normalize(glm::vec3{-1, 0, 1})},
        {"up past disabled box", {0, 2, 0}, {0, 1, 0}, inf, kAllLayers, true, "", 0, {}},
        {"zero direction", {0, 2, 0}, {0, 0, 0}, inf, kAllLayers, true, "", 0, {}},
        {"starting inside the floor", {0, -0.2f, 0}, {0, -1, 0}, inf, kAllLayers, true, "", 0, {}},
    };
    for (const RayCase& c : cases) {
        const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        if (c.expected.empty()) {
            // The message, with its access to hit, is evaluated only when the check fails, which
            // is exactly when a hit exists.
            EXPECT_FALSE(hit) << c.name << ": unexpected hit on " << Name(hit->collider);
            // Leaving here also keeps the zero direction away from the normalize call below.
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(Name(hit->collider), c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f) << c.name;
        // The direction is normalised because distance is in world units: for {0, -5, 0} the point
        // must be 2 below the origin, not 10.
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.0f, 1e-4f) << c.name;
        EXPECT_EQ(hit->userValue, 0u);
    }
}

TEST_F(QueryScene, ARayResumedInsideAHitBoxFindsTheNextBelow) {
    // Placed under the disabled box at y = 4, so the first ray also has to pass through that one
    // unnoticed.
    ColliderDesc obstacle = test::BoxAt({0, 1.5f, 0});
    const ColliderId top = world.CreateCollider(obstacle);
    const auto first = world.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(first);
    ASSERT_EQ(first->collider, top);
    // Starting 0.1 below the first hit puts the origin inside the obstacle. Boxes around the
    // origin are skipped, so the next surface below is the floor.
    const auto second = world.Raycast(first->point - glm::vec3{0, 0.1f, 0}, {0, -1, 0});
    ASSERT_TRUE(second);
    EXPECT_EQ(Name(second->collider), "floor");
}

TEST_F(QueryScene, RaycastAllListsHitsNearestFirst) {
    // At y = 1 the ray runs above the floor and parallel to it, and passes the tilted box 5 units
    // to the side. The coin appears because triggers are included by default.
    const auto hits = world.RaycastAll({0, 1, -5}, {0, 0, 1});
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(Name(hit.collider));
    EXPECT_EQ(names, (std::vector<std::string>{"coin", "barrier"}));
}

TEST_F(QueryScene, SpheresReportTouchingBoxesSortedById) {
    struct SphereCase {
        std::string name;
        glm::vec3 centre;
        float radius;
        uint32_t mask;
        bool triggers;
        std::vector<std::string> expected;
    };
    // The disabled box lies within the radius of 100 but is never expected. For the tilted box,
    // the distance to the face is the offset along the diagonal less 0.5: 0.55 * sqrt(2) - 0.5 =
    // 0.28 misses with radius 0.1, while 0.4 * sqrt(2) - 0.5 = 0.07 touches.
    const std::vector<SphereCase> cases = {
        {"everything around", {0, 1, 5}, 100, kAllLayers, true, {"barrier", "coin", "floor", "tilted"}},
        {"without triggers", {0, 1, 5}, 100, kAllLayers, false, {"barrier", "floor", "tilted"}},
        {"barrier layer", {0, 1, 5}, 100, 1u << kBarrier, true, {"barrier", "tilted"}},
        {"small near the coin", {0, 1, 6}, 0.6f, kAllLayers, true, {"coin"}},
        // Inside the rotated box's bounds but off its faces.
        {"beside the tilted corner", {5.55f, 1, 0.55f}, 0.1f, kAllLayers, true, {}},
        {"on the tilted face", {5.4f, 1, 0.4f}, 0.1f, kAllLayers, true, {"tilted"}},
    };
    for (const SphereCase& c : cases) {
        std::vector<std::string> names;
        for (ColliderId id : world.OverlapSphere(c.centre, c.radius, c.mask, c.triggers)) names.push_back(Name(id));
        // Compares the order too, so an unsorted result fails even with the right names.
        EXPECT_EQ(names, c.expected) << c.name;
    }
    const auto all = world.OverlapSphere({0, 1, 5}, 100);
    // Checks the ids themselves, without relying on the names following the order of creation.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(QueryScene, OverlapBoxUsesItsRotation) {
    const glm::quat turned = test::AboutAxis(45, {0, 1, 0});
    std::vector<std::string> names;
    // The second argument holds half extents: upright, the box reaches x = 3.65 + 0.5 = 4.15,
    // short of the tilted corner at 4.29. Turned by 45 degrees it reaches 3.65 + 0.71 = 4.36.
    for (ColliderId id : world.OverlapBox({3.65f, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 0}, 1u << kBarrier)) {
        names.push_back(Name(id));
    }
    EXPECT_TRUE(names.empty()) << "an upright box stops short of the tilted corner";
    names.clear();
    for (ColliderId id : world.OverlapBox({3.65f, 1, 0}, {0.5f, 0.5f, 0.5f}, turned, 1u << kBarrier)) {
        names.push_back(Name(id));
    }
    EXPECT_EQ(names, std::vector<std::string>{"tilted"}) << "turned, its corner reaches into the tilted box";
}

TEST_F(QueryScene, QueriesSeeAColliderMovedWithoutAStep) {
    Pose moved;
    moved.position = {0, 1, 2};
    // Moves the coin's near face from z = 4.5 to 1.5. No Step follows, so a query that relied on
    // data refreshed during a step would still answer 4.5.
    world.SetColliderPose(ids["coin"], moved);
    const auto hit = world.Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace lw
