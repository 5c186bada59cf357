// Which box pairs report a contact after one step and of which kind, and
// where the points of a contact lie.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "tests/physics/box_helpers.h"

namespace lw {
namespace {

// A fixed side is a collider without any body; the other two kinds get one.
enum class Kind { fixed, dynamic, kinematic };

// The defaults describe a solid, enabled unit box at the origin on layer 0, so a case lists only
// what differs. The cases fill the fields by position, so a new field belongs at the end.
struct Side {
    Kind kind = Kind::fixed;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
};

enum class Expect { none, solid, trigger };

struct PairCase {
    std::string name;
    Side a;
    Side b;
    Expect expect;
    // Puts both colliders on one body, which must never touch itself.
    bool sameBody = false;
};

// GoogleTest finds this function through the type's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

const glm::quat kDiamond = test::AboutAxis(45, {0, 0, 1});
const glm::quat kTilted = test::AboutAxis(45, {1, 0, 0});
// Turning a whole pair leaves its separating axes but makes the bounds overlap.
const glm::quat kTurn = test::AboutAxis(40, {1, 1, 1});

std::vector<PairCase> PairCases() {
    return {
        {"overlapping", {Kind::dynamic, {0, 0.9f, 0}}, {Kind::fixed}, Expect::solid},
        {"faces touching", {Kind::dynamic, {0, 1, 0}}, {Kind::fixed}, Expect::solid},
        {"inside contact margin", {Kind::dynamic, {1.005f, 0, 0}}, {Kind::fixed}, Expect::solid},
        {"separated", {Kind::dynamic, {0, 1.1f, 0}}, {Kind::fixed}, Expect::none},
        {"corner into rotated box", {Kind::dynamic, {1.1f, 0.1f, 0}}, {Kind::fixed, {}, kDiamond}, Expect::solid},
        // The bounds overlap here, only the separating axis tells them apart.
        {"bounds overlap but rotated box apart",
         {Kind::dynamic, {1.1f, 1.1f, 0}},
         {Kind::fixed, {}, kDiamond},
         Expect::none},
        {"crossed edges", {Kind::dynamic, {0, 1.35f, 0}, kTilted}, {Kind::fixed, {}, kDiamond}, Expect::solid},
        {"crossed edges apart", {Kind::dynamic, {0, 1.5f, 0}, kTilted}, {Kind::fixed, {}, kDiamond}, Expect::none},
        {"turned crossed edges",
         {Kind::dynamic, kTurn * glm::vec3{0, 1.35f, 0}, kTurn * kTilted},
         {Kind::fixed, {}, kTurn * kDiamond},
         Expect::solid},
        {"turned crossed edges apart",
         {Kind::dynamic, kTurn * glm::vec3{0, 1.45f, 0}, kTurn * kTilted},
         {Kind::fixed, {}, kTurn * kDiamond},
         Expect::none},
        {"trigger on dynamic", {Kind::dynamic, {0, 0.5f, 0}}, {Kind::fixed, {}, {1, 0, 0, 0}, true}, Expect::trigger},
        {"trigger on kinematic", {Kind::kinematic, {0, 0.5f, 0}, {1, 0, 0, 0}, true}, {Kind::fixed}, Expect::trigger},
        {"trigger touching trigger",
         {Kind::kinematic, {0, 0.5f, 0}, {1, 0, 0, 0}, true},
         {Kind::fixed, {}, {1, 0, 0, 0}, true},
         Expect::trigger},
        {"kinematic against static", {Kind::kinematic, {0, 0.5f, 0}}, {Kind::fixed}, Expect::solid},
        {"kinematic against kinematic", {Kind::kinematic, {0, 0.5f, 0}}, {Kind::kinematic}, Expect::solid},
        {"two static boxes", {Kind::fixed, {0, 0.5f, 0}}, {Kind::fixed}, Expect::none},
        {"static trigger in static box", {Kind::fixed, {0, 0.5f, 0}, {1, 0, 0, 0}, true}, {Kind::fixed}, Expect::none},
        {"disabled", {Kind::dynamic, {0, 0.5f, 0}, {1, 0, 0, 0}, false, false}, {Kind::fixed}, Expect::none},
        {"disabled trigger", {Kind::dynamic, {0, 0.5f, 0}}, {Kind::fixed, {}, {1, 0, 0, 0}, true, false}, Expect::none},
        {"layers that do not collide",
         {Kind::dynamic, {0, 0.5f, 0}, {1, 0, 0, 0}, false, true, 3},
         {Kind::fixed, {}, {1, 0, 0, 0}, false, true, 4},
         Expect::none},
        {"layers that collide",
         {Kind::dynamic, {0, 0.5f, 0}, {1, 0, 0, 0}, false, true, 3},
         {Kind::fixed, {}, {1, 0, 0, 0}, false, true, 5},
         Expect::solid},
        {"two boxes of one body", {Kind::dynamic, {0, 0.5f, 0}}, {Kind::dynamic}, Expect::none, true},
    };
}

class BoxPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(BoxPairs, ReportTheExpectedContact) {
    const PairCase& c = GetParam();
    PhysicsWorld world;
    // Without gravity the bodies are still where the case put them when the contacts are found.
    world.SetGravity(glm::vec3{0.0f});
    // Switches off only the pair 3 and 4. The case with layers 3 and 5 shows that layer 3 still
    // meets others.
    world.Layers().SetCollides(3, 4, false);
    // Holds the body made last and starts out as the empty id.
    BodyId shared;
    const auto add = [&](const Side& side) {
        ColliderDesc desc = test::BoxAt(side.position);
        desc.pose.rotation = side.rotation;
        desc.trigger = side.trigger;
        desc.enabled = side.enabled;
        desc.layer = side.layer;
        if (side.kind != Kind::fixed) {
            // Normally each moving side gets its own body. With sameBody the second side finds the
            // id already set and skips the creation, so both colliders hang on the first body.
            if (!c.sameBody || shared == BodyId{}) {
                shared =
                    world.CreateBody(BodyDesc{.position = side.position, .kinematic = side.kind == Kind::kinematic});
            }
            desc.body = shared;
        }
        // For a fixed side desc.body keeps its empty id, which makes the collider static.
        return world.CreateCollider(desc);
    };
    const ColliderId a = add(c.a);
    const ColliderId b = add(c.b);
    world.Step(0.02f);

    const auto& events = world.Events();
    if (c.expect == Expect::none) {
        EXPECT_TRUE(events.empty()) << "got " << events.size() << " events";
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, ContactPhase::enter);
    EXPECT_EQ(events[0].trigger, c.expect == Expect::trigger);
    // Side a was created first and is expected as the first collider of the event, which also
    // fixes the direction of the normal.
    EXPECT_EQ(events[0].a, a);
    EXPECT_EQ(events[0].b, b);
    EXPECT_FALSE(events[0].points.empty()) << "an entering contact has points";
    EXPECT_NEAR(glm::length(events[0].normal), 1.0f, 1e-4f);
    // Only the sign is checked, since for turned boxes the normal need not run along the line
    // between the centres.
    EXPECT_GT(glm::dot(events[0].normal, c.a.position - c.b.position), 0.0f) << "the normal points from b to a";
}

// GoogleTest allows only letters, digits and underscores in these names, so the rest is replaced.
// Names must still differ afterwards: "a b" and "a-b" would clash.
INSTANTIATE_TEST_SUITE_P(Physics, BoxPairs, ::testing::ValuesIn(PairCases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(BoxContactPoints, LandingReportsTheFootprintUnderTheBody) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3{0.0f});
    // The underside of the body is at 0.95 - 0.5 = 0.45 and the top of the floor at 0.5. They
    // overlap by 0.05, and the middle is the 0.475 expected below.
    const BodyId body = world.CreateBody(BodyDesc{.position = {0.2f, 0.95f, 0}});
    const ColliderId hero = world.CreateCollider(test::BoxAt({0.2f, 0.95f, 0}, glm::vec3{1.0f}, body));
    world.CreateCollider(test::BoxAt({0, 0, 0}, {4, 1, 4}));
    world.Step(0.02f);
    ASSERT_EQ(world.Events().size(), 1u);
    const ContactEvent& event = world.Events()[0];
    ASSERT_EQ(event.a, hero);
    EXPECT_NEAR(event.normal.y, 1.0f, 1e-5f);
    ASSERT_EQ(event.points.size(), 4u) << "a face resting on a larger face touches at its four corners";
    for (const glm::vec3& point : event.points) {
        EXPECT_NEAR(point.y, 0.475f, 1e-4f) << "points lie midway between the touching faces";
        // The corners are those of the smaller face, at x = -0.3 and 0.7, not those of the floor.
        EXPECT_NEAR(std::abs(point.x - 0.2f), 0.5f, 1e-4f);
        EXPECT_NEAR(std::abs(point.z), 0.5f, 1e-4f);
    }
}

TEST(BoxContactPoints, SideHitReportsPointsOnTheSideFace) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3{0.0f});
    const BodyId body = world.CreateBody(BodyDesc{.position = {0, 0, 0}});
    world.CreateCollider(test::BoxAt({0, 0, 0}, glm::vec3{1.0f}, body));
    // The wall is 2 wide around x = 1.4, so it begins at 0.4, and the body's face at 0.5 is 0.1
    // deep in it. The overlap along y and z is far larger, so x is the way out, and the normal
    // points left to the body.
    world.CreateCollider(test::BoxAt({1.4f, 0, 0}, {2, 4, 4}));
    world.Step(0.02f);
    ASSERT_EQ(world.Events().size(), 1u);
    const ContactEvent& event = world.Events()[0];
    EXPECT_NEAR(event.normal.x, -1.0f, 1e-5f);
    for (const glm::vec3& point : event.points) {
        EXPECT_GT(point.x, 0.3f) << "points are on the body's right-hand side";
        // The wall is 4 high, so the points must be cut to the body's own height.
        EXPECT_LE(std::abs(point.y), 0.5f + 1e-4f);
    }
}

}  // namespace
}  // namespace lw
