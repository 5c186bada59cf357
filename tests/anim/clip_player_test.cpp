// Clip player: wrap modes, events once per pass (big steps, loop wraps,
// restarts), cross-fade weights and the pose the target receives.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/anim/clip_player.h"
#include "tests/anim/recording_target.h"

namespace lw {
namespace {

// One second long; "x" ramps 0 -> 1 linearly; events at the start, middle, end.
std::shared_ptr<AnimationClip> RampClip(std::string name, bool loop) {
    // Over one second x equals the clip time, so tests can read the sampled position straight from
    // the target. Events at both ends, 0 and 1, cover the boundaries where a pass begins, wraps or
    // stops.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->loop = loop;
    // The empty first field addresses "x" on the target directly; a name there becomes a prefix,
    // as in "Arm.y".
    clip->curves.push_back({"", "x", Interpolation::Linear, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
    clip->events = {{0.0f, "Start", {}}, {0.5f, "Middle", {}}, {1.0f, "End", {}}};
    return clip;
}

// A single key gives the same value at every time, and looping keeps the clip playing, so in fades
// x depends on the weights alone.
std::shared_ptr<AnimationClip> ConstantClip(std::string name, float x) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->loop = true;
    clip->curves.push_back({"", "x", Interpolation::Linear, {{0.0f, x}}});
    return clip;
}

// Clips are registered under their own name, which is how the tests address them. The target is
// declared before the player because the player is constructed from it.
class ClipPlayerTest : public testing::Test {
protected:
    ClipPlayerTest() {
        player.AddClip(RampClip("ramp", false));
        player.AddClip(ConstantClip("zero", 0.0f));
        player.AddClip(ConstantClip("ten", 10.0f));
    }
    void Steps(const std::vector<float>& steps) {
        for (float dt : steps) player.Update(dt);
    }
    test::RecordingTarget target;
    ClipPlayer player{target};
};

// The steps are fed to Update one at a time, so the same stretch of time can be tested in small
// pieces and in one jump.
struct EventCase {
    const char* name;
    WrapMode wrap;
    std::vector<float> steps;
    std::vector<std::string> events;
};

class ClipEvents : public ClipPlayerTest, public testing::WithParamInterface<EventCase> {};

TEST_P(ClipEvents, FireOncePerPass) {
    const EventCase& c = GetParam();
    // Overrides the clip's own loop flag, which is false for "ramp"; the Loop cases depend on
    // this.
    player.SetWrapMode("ramp", c.wrap);
    player.Play("ramp");
    Steps(c.steps);
    // Compares the whole log, so a wrong order or a repeated event fails as well as a missing one.
    EXPECT_EQ(target.log, c.events) << c.name;
}

// A step covers its start but not the point it lands on; an event exactly there fires with the
// next step. So 2.5 s of looping ends on 0.5 of the third pass without its Middle, and eight steps
// of 0.25 s end on 2.0 without the second End. With 0.5 then 0.1, Middle comes from the second
// step. Across a wrap, End of the old pass precedes Start of the new one. Once and ClampForever do
// fire End when time passes the clip's end.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipEvents,
    testing::Values(
        EventCase{"once in small steps", WrapMode::Once, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
                  {"Start", "Middle", "End"}},
        EventCase{"once in one big step", WrapMode::Once, {5.0f}, {"Start", "Middle", "End"}},
        EventCase{"zero steps fire nothing", WrapMode::Once, {0.0f, 0.0f}, {}},
        EventCase{"step landing on an event fires it once", WrapMode::Once, {0.5f, 0.1f, 0.1f}, {"Start", "Middle"}},
        EventCase{"clamp forever fires the end once", WrapMode::ClampForever, {0.6f, 0.6f, 0.6f, 5.0f},
                  {"Start", "Middle", "End"}},
        EventCase{"loop across a wrap", WrapMode::Loop, {0.75f, 0.5f},
                  {"Start", "Middle", "End", "Start"}},
        EventCase{"loop over several passes in one step", WrapMode::Loop, {2.5f},
                  {"Start", "Middle", "End", "Start", "Middle", "End", "Start"}},
        EventCase{"loop in small steps", WrapMode::Loop, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
                  {"Start", "Middle", "End", "Start", "Middle"}}));

TEST_F(ClipPlayerTest, RestartSkipsTheEventsNotReached) {
    player.Play("ramp");
    player.Update(0.4f);
    // Rewind puts the time back to 0 while the clip keeps playing, so Start fires again. The three
    // runs add up to 1.2 s, but none gets past 0.4 s, so Middle at 0.5 s must not appear.
    player.Rewind("ramp");
    player.Update(0.4f);
    player.Play("zero");  // stops the ramp
    player.Play("ramp");
    player.Update(0.4f);
    EXPECT_EQ(target.log, (std::vector<std::string>{"Start", "Start", "Start"}));
}

TEST_F(ClipPlayerTest, PlayKeepsTheTimeOfAPlayingClip) {
    player.Play("ramp");
    player.Update(0.3f);
    // Play on a clip that is already playing changes nothing; going back to the start takes Rewind
    // or a stop.
    player.Play("ramp");
    EXPECT_FLOAT_EQ(player.Time("ramp"), 0.3f);
}

TEST_F(ClipPlayerTest, OnceStopsAtTheEndShowingTheLastPose) {
    player.Play("ramp");
    player.Update(0.7f);
    EXPECT_FLOAT_EQ(target.values["x"], 0.7f);
    EXPECT_FLOAT_EQ(player.NormalizedTime("ramp"), 0.7f);
    // The step would reach 1.4 s. The pose at the end, x = 1, is written before the clip stops,
    // and stopping then sets its time to 0. The target keeps that last pose although Time no
    // longer shows it.
    player.Update(0.7f);
    EXPECT_FALSE(player.IsPlaying("ramp"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.Time("ramp"), 0.0f);
    EXPECT_FLOAT_EQ(target.values["x"], 1.0f);
}

struct WrapCase {
    WrapMode wrap;
    float elapsed;
    float x;
    bool playing;
};

class ClipWrap : public ClipPlayerTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(ClipWrap, SamplesTheWrappedTime) {
    const WrapCase& c = GetParam();
    player.SetWrapMode("ramp", c.wrap);
    player.Play("ramp");
    player.Update(c.elapsed);
    // The wrap mode is printed as a number so that a failure names its table row.
    EXPECT_NEAR(target.values["x"], c.x, 1e-5f) << "wrap " << static_cast<int>(c.wrap) << " after " << c.elapsed;
    EXPECT_EQ(player.IsPlaying("ramp"), c.playing);
}

// Loop keeps the remainder, so 3.5 s samples 0.5. ClampForever and Once both hold x at 1 past the
// end and differ in whether the clip still counts as playing.
INSTANTIATE_TEST_SUITE_P(Table, ClipWrap,
                         testing::Values(WrapCase{WrapMode::Loop, 1.25f, 0.25f, true},
                                         WrapCase{WrapMode::Loop, 3.5f, 0.5f, true},
                                         WrapCase{WrapMode::ClampForever, 3.5f, 1.0f, true},
                                         WrapCase{WrapMode::Once, 3.5f, 1.0f, false}));

TEST_F(ClipPlayerTest, SpeedScalesTheClock) {
    player.SetSpeed("ramp", 2.0f);
    player.Play("ramp");
    player.Update(0.25f);
    EXPECT_FLOAT_EQ(player.Time("ramp"), 0.5f);
    EXPECT_FLOAT_EQ(target.values["x"], 0.5f);
    // Negative speeds are clamped to 0, so a clip cannot be run backwards this way.
    player.SetSpeed("ramp", -1.0f);
    EXPECT_FLOAT_EQ(player.Speed("ramp"), 0.0f);
}

TEST_F(ClipPlayerTest, CrossFadeMovesWeightLinearly) {
    player.Play("zero");
    player.Update(0.1f);
    player.CrossFade("ten", 0.4f);
    struct Step {
        float dt, zero, ten;
    };
    // The steps add up to 0.1, 0.3 and 0.4 s of a 0.4 s fade, giving "ten" a weight of 0.25, 0.75
    // and 1. As the other clip contributes 0, x is ten times that weight.
    for (Step s : {Step{0.1f, 0.75f, 0.25f}, Step{0.2f, 0.25f, 0.75f}, Step{0.1f, 0.0f, 1.0f}}) {
        player.Update(s.dt);
        EXPECT_NEAR(player.Weight("zero"), s.zero, 1e-5f);
        EXPECT_NEAR(player.Weight("ten"), s.ten, 1e-5f);
        EXPECT_NEAR(target.values["x"], 10.0f * s.ten, 1e-4f);
    }
    // A clip faded out to zero weight is stopped, not left running silently.
    EXPECT_FALSE(player.IsPlaying("zero"));
    EXPECT_TRUE(player.IsPlaying("ten"));
}

TEST_F(ClipPlayerTest, CrossFadeBackMidwayKeepsTheTotalWeight) {
    player.Play("zero");
    player.CrossFade("ten", 0.4f);
    player.Update(0.1f);  // zero 0.75, ten 0.25
    // The new fade begins from the current weights, not from 0 and 1. Their sum has to stay 1 on
    // the way, or the blended pose would jump.
    player.CrossFade("zero", 0.2f);
    for (int i = 0; i < 2; ++i) {
        player.Update(0.1f);
        EXPECT_NEAR(player.Weight("zero") + player.Weight("ten"), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(player.Weight("zero"), 1.0f, 1e-5f);
    EXPECT_FALSE(player.IsPlaying("ten"));
}

TEST_F(ClipPlayerTest, BrokenStepsDoNotMoveThePlayHead) {
    player.Play("ramp");
    player.Update(0.25f);
    // Drops the Start event of the valid step, so whatever is logged later comes from a broken
    // one.
    target.log.clear();
    // NaN needs its own case: every ordered comparison with it is false, so a plain check for
    // negative steps would let it through.
    for (float dt : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        player.Update(dt);
        EXPECT_FLOAT_EQ(player.Time("ramp"), 0.25f) << "step " << dt;
    }
    EXPECT_TRUE(target.log.empty());
    EXPECT_FLOAT_EQ(target.values["x"], 0.25f);
}

TEST_F(ClipPlayerTest, HugeStepOnATinyLoopIsBounded) {
    auto clip = RampClip("tiny", true);
    clip->length = 1e-6f;
    // One event per pass makes the log size a count of the passes played.
    clip->events = {{0.0f, "Tick", {}}};
    player.AddClip(clip);
    player.Play("tiny");
    // The step is finite, so it is not rejected like infinity, yet it spans about 1e26 passes of
    // the clip. Without a cap on passes per step, Update would practically never return.
    player.Update(1e20f);
    EXPECT_LE(target.log.size(), static_cast<std::size_t>(anim_detail::kMaxLoopPasses + 1));
    EXPECT_TRUE(player.IsPlaying("tiny"));
}

TEST_F(ClipPlayerTest, UnknownNamesAreHarmless) {
    EXPECT_FALSE(player.Play("missing"));
    EXPECT_FALSE(player.CrossFade("missing", 0.2f));
    EXPECT_FALSE(player.IsPlaying("missing"));
    // An unknown clip has length 0, so callers that divide by the length must check for it.
    EXPECT_FLOAT_EQ(player.Length("missing"), 0.0f);
    player.Update(0.1f);
    EXPECT_TRUE(target.values.empty());
}

TEST_F(ClipPlayerTest, EachPropertyIsResolvedOnceAndMissingOnesAreSkipped) {
    test::RecordingTarget t;
    // Only the plain "y" is missing; "Arm.y" is a different property and must still be written.
    t.missing.insert("y");
    ClipPlayer p(t);
    auto clip = ConstantClip("a", 1.0f);
    clip->curves.push_back({"Arm", "y", Interpolation::Linear, {{0.0f, 5.0f}}});
    clip->curves.push_back({"", "y", Interpolation::Linear, {{0.0f, 5.0f}}});
    p.AddClip(clip);
    p.AddClip(ConstantClip("b", 2.0f));
    p.Play("a");
    p.Update(0.1f);
    // Clips "a" and "b" both drive "x", yet it is looked up once. A failed lookup is remembered
    // too: "y" is asked for once and gets no value.
    EXPECT_EQ(t.resolveCount, (std::map<std::string, int>{{"x", 1}, {"y", 1}, {"Arm.y", 1}}));
    EXPECT_EQ(t.values, (std::map<std::string, float>{{"x", 1.0f}, {"Arm.y", 5.0f}}));
}

TEST_F(ClipPlayerTest, EventHandlerMayStartAnotherClip) {
    // The handler calls back into the player while Update is still delivering events. The same
    // Update also ends "ramp", and that must not stop the clip the handler has just started.
    target.onEvent = [this](const std::string& method) {
        if (method == "End") player.Play("ten");
    };
    player.Play("ramp");
    player.Update(1.5f);
    // A further step lets "ten" write its pose.
    player.Update(0.1f);
    EXPECT_TRUE(player.IsPlaying("ten"));
    EXPECT_FLOAT_EQ(target.values["x"], 10.0f);
}

}  // namespace
}  // namespace lw
