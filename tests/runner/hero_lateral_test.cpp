// The hero's sideways state machine: every state under every event, what
// each state lets start, and the lanes a change and a bounce-back aim at.
#include "game/runner/hero_lateral.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace lw {
namespace {

using S = HeroLateral::State;
using E = HeroLateral::Event;

// Checks the sideways state machine without a world or a hero. One table drives the pure
// transition function Next through the listed states and events, and a second checks what a state
// permits. The remaining tests call the methods that start, move and finish a lane change or
// bounce-back and read the lanes, directions and speeds they leave behind.
constexpr std::array kStates{S::inLane, S::changing, S::held, S::halted, S::bouncing, S::stuck};
// Must keep the order of kStates, and both must follow the enum's own order, because Name uses the
// state's numeric value as the index.
constexpr std::array<const char*, kStates.size()> kStateNames{"inLane", "changing", "held",
                                                              "halted", "bouncing", "stuck"};

std::string Name(S state) { return kStateNames[static_cast<std::size_t>(state)]; }

// A bounce-back outranks a lane change: change, arrive, hold and halt leave bouncing and stuck as
// they are, and haltBounce, settle or reset is needed to move on. An event that does not apply
// keeps the state, as settle does while changing.
TEST(HeroLateral, NextStateByStateAndEvent) {
    struct Row {
        E event;
        const char* name;
        // By state, in the order of kStates.
        std::array<S, kStates.size()> next;
    };
    const Row rows[] = {
        {E::change, "change", {S::changing, S::changing, S::changing, S::halted, S::bouncing, S::stuck}},
        {E::arrive, "arrive", {S::inLane, S::inLane, S::inLane, S::inLane, S::bouncing, S::stuck}},
        {E::hold, "hold", {S::inLane, S::held, S::held, S::inLane, S::bouncing, S::stuck}},
        {E::halt, "halt", {S::inLane, S::halted, S::inLane, S::halted, S::bouncing, S::stuck}},
        {E::bounce, "bounce", {S::bouncing, S::bouncing, S::bouncing, S::bouncing, S::bouncing, S::bouncing}},
        {E::haltBounce, "haltBounce", {S::inLane, S::changing, S::held, S::halted, S::stuck, S::stuck}},
        {E::settle, "settle", {S::inLane, S::changing, S::held, S::halted, S::inLane, S::inLane}},
        {E::reset, "reset", {S::inLane, S::inLane, S::inLane, S::inLane, S::inLane, S::inLane}},
    };
    for (const Row& row : rows)
        for (std::size_t i = 0; i < kStates.size(); ++i)
            EXPECT_EQ(Name(HeroLateral::Next(kStates[i], row.event)), Name(row.next[i]))
                << Name(kStates[i]) << " on " << row.name;
}

// Held and halted both interrupt a change but differ. Held still counts as under way and accepts
// lane commands; halted makes them wait and keeps the change unfinished.
TEST(HeroLateral, WhatEachStateLetsStart) {
    struct Case {
        S state;
        bool laneCommandsWait, bounceBlocks, changeUnfinished, underWay;
    };
    const Case cases[] = {
        {S::inLane, false, false, false, false},  {S::changing, true, false, true, true},
        {S::held, false, false, false, true},     {S::halted, true, false, true, false},
        {S::bouncing, true, true, false, true},   {S::stuck, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.state));
        HeroLateral lateral;
        // Set directly, so the answers are checked for the state alone, without the calls that
        // would lead to it.
        lateral.state = c.state;
        EXPECT_EQ(lateral.LaneCommandsWait(), c.laneCommandsWait);
        EXPECT_EQ(lateral.BounceBlocks(), c.bounceBlocks);
        EXPECT_EQ(lateral.ChangeUnfinished(), c.changeUnfinished);
        EXPECT_EQ(lateral.UnderWay(), c.underWay);
    }
}

TEST(HeroLateral, ChangeAimsOneLaneOverUnclampedAndArrives) {
    HeroLateral lateral;
    lateral.Snap(-1);
    lateral.StartChange(-1, 4.0f);
    EXPECT_EQ(lateral.state, S::changing);
    EXPECT_EQ(lateral.numberLaneNew, -2) << "an outward move from the edge lane is not clamped";
    EXPECT_EQ(lateral.sightCheckMove, -1);
    EXPECT_EQ(lateral.speedMove, 4.0f);
    // Next keeps the changing state on a change event, so the state alone would not show the
    // refusal; the kept target -2 and speed 4 do.
    lateral.StartChange(1, 9.0f);
    EXPECT_EQ(lateral.numberLaneNew, -2) << "a second change is refused while the first runs";
    EXPECT_EQ(lateral.speedMove, 4.0f);
    lateral.Arrive();
    EXPECT_EQ(lateral.state, S::inLane);
    EXPECT_EQ(lateral.numberLaneOld, -2);
}

// The change from lane 0 aimed at lane 1 and had not arrived, so the old lane is still 0. The
// bounce-back pulls the target back to it and keeps its own direction and speed.
TEST(HeroLateral, BounceBackEndsTheChangeAndAimsAtTheLaneItHolds) {
    HeroLateral lateral;
    lateral.StartChange(1, 4.0f);
    lateral.StartBounce(-1, 2.0f);
    EXPECT_EQ(lateral.state, S::bouncing);
    EXPECT_EQ(lateral.numberLaneOld, 0);
    EXPECT_EQ(lateral.numberLaneNew, 0);
    EXPECT_EQ(lateral.sightCheckBack, -1);
    EXPECT_EQ(lateral.speedBack, 2.0f);
}

// Without the snap the change would arrive in lane 1. Snap replaces the target too, so arriving
// ends in lane -1.
TEST(HeroLateral, SnapDuringAChangeMakesItArriveWhereItIs) {
    HeroLateral lateral;
    lateral.StartChange(1, 4.0f);
    lateral.Snap(-1);
    lateral.Arrive();
    EXPECT_EQ(lateral.numberLaneOld, -1);
}

}  // namespace
}  // namespace lw
