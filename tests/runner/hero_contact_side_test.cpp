// The side of a contact from where the boxes touch and the obstacle's data.
#include <gtest/gtest.h>

#include "game/runner/hero_contact_side.h"

namespace lw {
namespace {

// Runs ClassifyContact over a table of contact shapes and checks the side it returns. A row
// supplies the contact point, the obstacle's position and its optional barrier data; the loop
// copies the geometry into a ContactGeometry and passes the barrier data separately. No world or
// physics is built, so a failure points at the classification rules themselves and not at how a
// contact was found.
struct SideCase {
    const char* name;
    // Relative to the hero's box: x -0.5 is its left face, x 0.5 its right, y -0.5 its feet and z
    // 0.5 its front.
    Vec3 localPoint;
    // Tells the foot from the top of an obstacle: with the same local point, 0.1 on a normal
    // barrier is head-on, while 4.4, just under the top at 4.5, is ground.
    float pointY;
    float obstacleX;
    float obstacleZ;
    bool rolling;
    // When false, the point fields carry no meaning and the barrier's wall flags decide: a left
    // wall gives left, no wall gives front.
    bool hasPoint;
    // Empty means the obstacle has no barrier data, which is not the same as a normal barrier.
    std::optional<BarrierTraits> barrier;
    TypeCollider expected;
};

// The wall flags default to false, so a row spells them out just where a wall changes the result.
BarrierTraits Kind(TypeBarrier type, bool wallLeft = false, bool wallRight = false) {
    return BarrierTraits{type, wallLeft, wallRight};
}

TEST(ContactSide, Table) {
    // The hero came from lane 0 (x 0) and stands at z 0; obstacles are 4.5 tall.
    const SideCase cases[] = {
        {"under the feet is ground", {0, -0.5f, 0}, 0.0f, 0, 5, false, true, std::nullopt, TypeCollider::bottom},
        {"rolling lifts the ground line", {0, -0.2f, 0}, 0.4f, 0, 5, true, true, std::nullopt, TypeCollider::bottom},
        {"standing, that height is head-on", {0, -0.2f, 0}, 0.6f, 0, 5, false, true, std::nullopt, TypeCollider::front},
        {"low on a fallible obstacle's face is head-on", {0, -0.45f, 0}, 0.1f, 0, 5, false, true,
         Kind(TypeBarrier::normal), TypeCollider::front},
        {"on top of a fallible obstacle is ground", {0, -0.45f, 0}, 4.4f, 0, 5, false, true, Kind(TypeBarrier::normal),
         TypeCollider::bottom},
        {"never-fall obstacles are ground low down too", {0, -0.45f, 0}, 0.1f, 0, 5, false, true,
         Kind(TypeBarrier::neverFall), TypeCollider::bottom},
        {"left side", {-0.5f, 0, 0}, 1.0f, -5, 0, false, true, Kind(TypeBarrier::normal), TypeCollider::left},
        {"right side", {0.5f, 0, 0}, 1.0f, 5, 0, false, true, Kind(TypeBarrier::normal), TypeCollider::right},
        {"side of an obstacle in the lane left is head-on", {-0.5f, 0, 0}, 1.0f, 1.0f, 0, false, true,
         Kind(TypeBarrier::normal), TypeCollider::front},
        {"head-on", {0, 0, 0.5f}, 1.0f, 0, 3, false, true, Kind(TypeBarrier::normal), TypeCollider::front},
        {"an obstacle behind the hero is ground", {0, 0, -0.5f}, 1.0f, 0, -3, false, true, Kind(TypeBarrier::normal),
         TypeCollider::bottom},
        {"never-fall head-on in the old lane is ground", {0, 0, 0.5f}, 1.0f, 0.5f, 3, false, true,
         Kind(TypeBarrier::neverFall), TypeCollider::bottom},
        {"slow-down always", {0.5f, 0, 0}, 1.0f, 5, 0, false, true, Kind(TypeBarrier::slowSpeed), TypeCollider::slower},
        {"always-fall turns a side into head-on", {0.5f, 0, 0}, 1.0f, 5, 0, false, true, Kind(TypeBarrier::alwaysFall),
         TypeCollider::front},
        {"always-fall wall is a side", {0.5f, 0, 0}, 1.0f, 5, 0, false, true,
         Kind(TypeBarrier::alwaysFall, true, false), TypeCollider::left},
        {"a wall hit head-on is a side", {0, 0, 0.5f}, 1.0f, 8, 3, false, true,
         Kind(TypeBarrier::normal, false, true), TypeCollider::right},
        {"a wall keeps a side it was already", {0.5f, 0, 0}, 1.0f, 8, 0, false, true,
         Kind(TypeBarrier::normal, true, false), TypeCollider::right},
        {"no point is head-on", {}, 0, 0, 3, false, false, Kind(TypeBarrier::normal), TypeCollider::front},
        {"no point on a wall is a side", {}, 0, -8, 3, false, false, Kind(TypeBarrier::normal, true, false),
         TypeCollider::left},
        {"no point without data is head-on", {}, 0, 0, 3, false, false, std::nullopt, TypeCollider::front},
    };
    // EXPECT keeps the loop going after a mismatch, and the row's name tells which rule broke.
    for (const SideCase& c : cases) {
        ContactGeometry g;
        g.hasPoint = c.hasPoint;
        g.localPoint = c.localPoint;
        g.pointY = c.pointY;
        g.obstacleTop = 4.5f;
        g.obstacleX = c.obstacleX;
        g.obstacleZ = c.obstacleZ;
        g.rolling = c.rolling;
        EXPECT_EQ(ClassifyContact(g, c.barrier), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace lw
