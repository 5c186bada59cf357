// The strip's turning boards: a highlighted board turns at its speed about
// its own z axis, and stopping puts it back at its rest orientation.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/progression/page_construct_hero.h"

namespace lw {
namespace {

float AngleBetween(const Quat& a, const Quat& b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

TEST(RotateZModelsTest, TurnsWhileHighlightedAndSnapsBackAtRest) {
    World world;
    GameObject& board = world.Create("Board");
    const Vec3 rest{50.0f, -215.0f, -10.0f};
    board.SetRotation(QuatFromEuler(rest));
    auto& turn = board.AddBehaviour<RotateZModels>();
    turn.originAngle = rest;
    turn.StopRotate();
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
    EXPECT_LT(AngleBetween(board.Rotation(), QuatFromEuler(rest)), 0.01f) << "at rest it stays still";

    turn.StartRotate();
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);  // half a second
    EXPECT_NEAR(AngleBetween(board.Rotation(), QuatFromEuler(rest)), 50.0f, 2.5f);
    const Vec3 axisBefore = QuatFromEuler(rest) * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::dot(board.Rotation() * Vec3(0.0f, 0.0f, 1.0f), axisBefore), 1.0f, 1e-3f) << "about its own z axis";

    turn.StopRotate();
    EXPECT_LT(AngleBetween(board.Rotation(), QuatFromEuler(rest)), 0.01f);
}

}  // namespace
}  // namespace lw
