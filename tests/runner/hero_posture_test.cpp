// The hero's posture machine: every state under every event, and the wall
// side each state reports.
#include "game/runner/hero_posture.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace lw {
namespace {

using S = HeroPosture::State;
using E = HeroPosture::Event;

// Checks the posture rules as plain tables, without a world or a hero. Next maps a state and an
// event to the following state, and the queries answer from the state alone. Table columns follow
// the order of kStates, while Name uses the enum value as an index, so the enum, kStates and
// kStateNames must keep the same order.
constexpr std::array kStates{S::standing, S::rolling, S::wallLeft, S::wallRight};
constexpr std::array<const char*, kStates.size()> kStateNames{"standing", "rolling", "wallLeft", "wallRight"};

std::string Name(S state) { return kStateNames[static_cast<std::size_t>(state)]; }

TEST(HeroPosture, NextStateByStateAndEvent) {
    struct Row {
        E event;
        const char* name;
        // By state, in the order of kStates.
        std::array<S, kStates.size()> next;
    };
    // A roll or a wall ride wins from every state. Getting up ends only a roll and leaves a wall
    // ride as it is, while leaving the wall does not interrupt a roll.
    const Row rows[] = {
        {E::roll, "roll", {S::rolling, S::rolling, S::rolling, S::rolling}},
        {E::getUp, "getUp", {S::standing, S::standing, S::wallLeft, S::wallRight}},
        {E::rideWallLeft, "rideWallLeft", {S::wallLeft, S::wallLeft, S::wallLeft, S::wallLeft}},
        {E::rideWallRight, "rideWallRight", {S::wallRight, S::wallRight, S::wallRight, S::wallRight}},
        {E::leaveWall, "leaveWall", {S::standing, S::rolling, S::standing, S::standing}},
    };
    for (const Row& row : rows)
        for (std::size_t i = 0; i < kStates.size(); ++i)
            EXPECT_EQ(Name(HeroPosture::Next(kStates[i], row.event)), Name(row.next[i]))
                << Name(kStates[i]) << " on " << row.name;
}

TEST(HeroPosture, WallSideAndTheCommandTheRideSwallows) {
    struct Case {
        S state;
        bool rolling;
        int wallSide;
        bool swallowsLeft, swallowsRight;
    };
    // The wall side is 0 for none, 1 for left and 2 for right. TowardWall(true) asks about a left
    // command, so a ride on the left wall swallows left but lets right through.
    const Case cases[] = {
        {S::standing, false, 0, false, false},
        {S::rolling, true, 0, false, false},
        {S::wallLeft, false, 1, true, false},
        {S::wallRight, false, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.state));
        HeroPosture posture;
        posture.state = c.state;
        EXPECT_EQ(posture.Rolling(), c.rolling);
        EXPECT_EQ(posture.WallSide(), c.wallSide);
        EXPECT_EQ(posture.RidingWall(), c.wallSide != 0);
        EXPECT_EQ(posture.TowardWall(true), c.swallowsLeft);
        EXPECT_EQ(posture.TowardWall(false), c.swallowsRight);
    }
}

}  // namespace
}  // namespace lw
