// The hero's vertical state machine: every state under every event, what
// each state answers, and the paths a run takes through it.
#include "game/runner/hero_vertical.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lw {
namespace {

using S = HeroVertical::State;
using E = HeroVertical::Event;

// Checks the jump and fall logic as a plain state machine, without a world. Next is tested for
// each pair of state and event, then the three questions a state answers, then whole paths driven
// through Step. The last test covers the numbers kept beside the state: the hover times and the
// slowing of the rise. Columns follow kStates, while Name uses the enum value as an index, so the
// enum, kStates and kStateNames must share one order.
constexpr std::array kStates{S::grounded, S::rising, S::risingTouched, S::risingOverGap,
                             S::falling, S::dropping, S::adrift};
constexpr std::array<const char*, kStates.size()> kStateNames{
    "grounded", "rising", "risingTouched", "risingOverGap", "falling", "dropping", "adrift"};

std::string Name(S state) { return kStateNames[static_cast<std::size_t>(state)]; }

TEST(HeroVertical, NextStateByStateAndEvent) {
    struct Row {
        E event;
        const char* name;
        // By state, in the order of kStates.
        std::array<S, kStates.size()> next;
    };
    // A contact while rising is only remembered, as risingTouched, and does not stop the rise. A
    // contact while falling gives dropping, which still waits for land. Land leads to grounded
    // from every state, and takeOff to rising.
    const Row rows[] = {
        {E::takeOff, "takeOff", {S::rising, S::rising, S::rising, S::rising, S::rising, S::rising, S::rising}},
        {E::contact,
         "contact",
         {S::grounded, S::risingTouched, S::risingTouched, S::risingOverGap, S::dropping, S::dropping, S::grounded}},
        {E::top, "top", {S::dropping, S::falling, S::dropping, S::dropping, S::falling, S::dropping, S::falling}},
        {E::fallStarts,
         "fallStarts",
         {S::dropping, S::rising, S::risingOverGap, S::risingOverGap, S::falling, S::dropping, S::falling}},
        {E::endRise,
         "endRise",
         {S::grounded, S::grounded, S::grounded, S::dropping, S::dropping, S::dropping, S::grounded}},
        {E::haltRise,
         "haltRise",
         {S::grounded, S::adrift, S::grounded, S::dropping, S::falling, S::dropping, S::adrift}},
        {E::land, "land", {S::grounded, S::grounded, S::grounded, S::grounded, S::grounded, S::grounded, S::grounded}},
    };
    for (const Row& row : rows)
        for (std::size_t i = 0; i < kStates.size(); ++i)
            EXPECT_EQ(Name(HeroVertical::Next(kStates[i], row.event)), Name(row.next[i]))
                << Name(kStates[i]) << " on " << row.name;
}

TEST(HeroVertical, WhatEachStateAnswers) {
    struct Case {
        S state;
        bool rising, jumpDone, landingAwaited;
    };
    // JumpDone tells whether a new jump is allowed, apart from whether the hero still has to land.
    // After a jump's top, falling awaits its landing with the jump not done; off an edge, dropping
    // awaits it with the jump done. Adrift answers no to all three.
    const Case cases[] = {
        {S::grounded, false, true, false},     {S::rising, true, false, false},  {S::risingTouched, true, true, false},
        {S::risingOverGap, true, true, true},  {S::falling, false, false, true}, {S::dropping, false, true, true},
        {S::adrift, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.state));
        HeroVertical vertical;
        vertical.state = c.state;
        EXPECT_EQ(vertical.Rising(), c.rising);
        EXPECT_EQ(vertical.JumpDone(), c.jumpDone);
        EXPECT_EQ(vertical.LandingAwaited(), c.landingAwaited);
    }
}

// A landing is a contact (which does the jump) followed by the ground
// contact that lands it.
TEST(HeroVertical, PathsThroughARun) {
    struct Case {
        const char* name;
        std::vector<E> events;
        S end;
    };
    // The plain jump goes from rising to falling at the top, to dropping on contact and to
    // grounded on land. Walking off an edge goes straight from grounded to dropping, which is why
    // a jump is still allowed there.
    const Case cases[] = {
        {"a plain jump lands", {E::takeOff, E::top, E::contact, E::land}, S::grounded},
        {"the fall after a jump's top allows no jump until a contact", {E::takeOff, E::top}, S::falling},
        {"walking off an edge leaves a jump allowed", {E::fallStarts}, S::dropping},
        {"a roll in the air stops the rise and counts as on the ground", {E::takeOff, E::endRise}, S::grounded},
        {"a roll during a fall keeps the landing awaited", {E::takeOff, E::top, E::endRise}, S::dropping},
        {"a lane change ending mid-rise changes nothing before a contact", {E::takeOff, E::fallStarts}, S::rising},
        {"a touched rise over a gap awaits its landing", {E::takeOff, E::contact, E::fallStarts}, S::risingOverGap},
        {"a scene stopping the rise leaves the hero adrift", {E::takeOff, E::haltRise}, S::adrift},
        {"a contact ends the drift", {E::takeOff, E::haltRise, E::contact}, S::grounded},
    };
    for (const Case& c : cases) {
        // A fresh machine for each row, so no path begins in the state where the last one ended.
        HeroVertical vertical;
        for (E event : c.events) vertical.Step(event);
        EXPECT_EQ(Name(vertical.state), Name(c.end)) << c.name;
    }
}

TEST(HeroVertical, RiseSlowsPerFrameToTwoThirdsAndATakeOffRestoresIt) {
    HeroVertical vertical;
    // Both hover times start above zero, so the checks can tell a reset from a value that was
    // never touched.
    vertical.countTimeFallJumper = 2.0f;
    vertical.countTimeFallNormal = 0.2f;
    vertical.TakeOff(6.0f, 10.0f, 1.0f);
    EXPECT_EQ(vertical.countTimeFallNormal, 0.0f) << "every jump hovers at its top again";
    EXPECT_EQ(vertical.countTimeFallJumper, 2.0f) << "only a trampoline jump restarts its own hover";
    // The slowdown grows before it is used, so even the first frame divides the speed of 6 by
    // 1.01. The result is the distance for a frame of 0.5 s.
    EXPECT_FLOAT_EQ(vertical.RiseFrame(0.5f), 6.0f / 1.01f * 0.5f);
    // The divisor gains 0.01 per frame and stops at 1.5 after 50 frames. These 60 frames pass that
    // point, so the speed stays at 6 / 1.5 = 4, two thirds of the start.
    for (int frame = 0; frame < 60; ++frame) vertical.RiseFrame(0.5f);
    EXPECT_FLOAT_EQ(vertical.RiseFrame(0.5f), 4.0f * 0.5f);
    // The second take-off has to clear the slowdown, or the next jump would begin at 4 instead of
    // about 5.94 and stay lower.
    vertical.TakeOff(6.0f, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(vertical.RiseFrame(0.5f), 6.0f / 1.01f * 0.5f);
}

}  // namespace
}  // namespace lw
