// Animator: triggers consumed by transitions, conditions, any-state, exit
// time with blending, direct play, reset, and running on unscaled time.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "tests/anim/recording_target.h"

namespace lw {
namespace {

// Each clip's "x" curve has a single key, so the value written to the target tells which state is
// showing: 0 for idle, 10 for run, 20 for jump, anything between them for a blend. Only jump does
// not loop, and its event at 0.25 s lies halfway through its 0.5 s.
constexpr const char* kClips = R"({"clips": [
  {"name": "idle", "length": 1, "loop": true, "curves": [{"property": "x", "keys": [[0, 0]]}]},
  {"name": "run", "length": 1, "loop": true, "curves": [{"property": "x", "keys": [[0, 10]]}]},
  {"name": "jump", "length": 0.5, "curves": [{"property": "x", "keys": [[0, 20]]}],
   "events": [{"time": 0.25, "method": "Peak", "string": "up"}]}
]})";

// Exit times count in clip lengths, the blend duration in seconds: Jump leaves at 1.0, which is
// 0.5 s into its clip, and then blends for 0.2 s. Jump to Run has neither trigger nor condition,
// so time alone ends a jump. With the default speed of 1.5 and 3 lives, Run stays put until a test
// changes a parameter.
constexpr const char* kController = R"({
  "controller": "runner",
  "parameters": [
    {"name": "Go", "type": "trigger"},
    {"name": "Jump", "type": "trigger"},
    {"name": "grounded", "type": "bool", "default": true},
    {"name": "lives", "type": "int", "default": 3},
    {"name": "speed", "type": "float", "default": 1.5}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "idle"},
    {"name": "Run", "clip": "run"},
    {"name": "Jump", "clip": "jump"},
    {"name": "Dead"}
  ],
  "transitions": [
    {"from": "AnyState", "to": "Dead", "conditions": [{"parameter": "lives", "op": "<=", "value": 0}]},
    {"from": "Idle", "to": "Run", "trigger": "Go"},
    {"from": "Run", "to": "Jump", "trigger": "Jump",
     "conditions": [{"parameter": "grounded", "op": "==", "value": true}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "op": "<", "value": 0.5}], "exitTime": 0.5},
    {"from": "Jump", "to": "Run", "exitTime": 1.0, "duration": 0.2}
  ]
})";

class AnimatorTest : public testing::Test {
protected:
    // A load reports its error as text, so an empty string means success. EXPECT is used because
    // gtest's ASSERT macros cannot return from a constructor; the test body therefore still runs
    // after a failed load.
    AnimatorTest() {
        EXPECT_EQ(library.LoadText(kClips, "clips.json"), "");
        EXPECT_EQ(library.LoadText(kController, "runner.json"), "");
        animator = std::make_unique<Animator>(library.Controller("runner"), library, target);
    }
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) animator->Update(dt);
    }
    AnimationLibrary library;
    test::RecordingTarget target;
    // Declared last so that it is destroyed first, before the library and target it was built
    // with.
    std::unique_ptr<Animator> animator;
};

TEST_F(AnimatorTest, TriggerTakesTheTransitionAndIsConsumed) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    ASSERT_TRUE(animator->SetTrigger("Go"));
    animator->SetTrigger("Go");  // twice in one frame still means one transition
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FALSE(animator->GetTrigger("Go"));
    // The log starts with leaving Idle: entering the default state at construction is not
    // reported.
    EXPECT_EQ(target.TakeLog(), (std::vector<std::string>{"exit Idle", "enter Run"}));
    // This transition has no duration, so the new state's pose arrives in the same Update that
    // takes it.
    EXPECT_FLOAT_EQ(target.values["x"], 10.0f);
    Frames(3);
    EXPECT_TRUE(target.TakeLog().empty());
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    animator->SetTrigger("Jump");  // Idle has no jump transition
    // An unused trigger does not expire; it stays set across frames until a transition takes it.
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->GetTrigger("Jump"));
    animator->SetTrigger("Go");
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Run"));
    // Jump was already pending when Go fired, yet the previous Update stopped at Run. Each of
    // these two transitions takes its own Update.
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_FALSE(animator->GetTrigger("Jump"));
}

// Trigger and conditions must hold together. A transition blocked by its condition leaves the
// trigger set, so Jump fires as soon as grounded turns true, without being set again.
TEST_F(AnimatorTest, ConditionBlocksATriggeredTransition) {
    animator->Play("Run");
    animator->SetBool("grounded", false);
    animator->SetTrigger("Jump");
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Run"));
    animator->SetBool("grounded", true);
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Jump"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    animator->SetTrigger("Go");
    ASSERT_TRUE(animator->ResetTrigger("Go"));
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionEntersOnceWhileItsConditionHolds) {
    animator->Play("Jump");
    // Play logs its own exit and enter lines; taking the log here leaves only what the transition
    // adds.
    target.TakeLog();
    animator->SetInteger("lives", 0);
    // "AnyState" also matches Dead itself, and lives stays at 0 for all five frames, so re-entry
    // would show as repeated lines. Peak is absent because Jump is left before 0.25 s.
    Frames(5);
    EXPECT_TRUE(animator->IsInState("Dead"));
    EXPECT_EQ(target.TakeLog(), (std::vector<std::string>{"exit Jump", "enter Dead"}));
}

TEST_F(AnimatorTest, ExitTimeEndsAStateAndBlendsIntoTheNext) {
    animator->Play("Jump");
    target.TakeLog();
    Frames(4);  // 0.4 s of a 0.5 s clip
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_NEAR(animator->NormalizedTime(), 0.8f, 1e-5f);
    // The fifth step brings the clip to 0.5 s, normalized 1.0. The current state becomes Run at
    // once, while the blend is still ahead.
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(target.values["x"], 20.0f);  // blend starts wholly at the old state
    // Halfway through the 0.2 s blend: 20 + (10 - 20) * 0.1 / 0.2 = 15.
    animator->Update(0.1f);
    EXPECT_NEAR(target.values["x"], 15.0f, 1e-4f);
    animator->Update(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(target.values["x"], 10.0f);
    EXPECT_EQ(target.TakeLog(), (std::vector<std::string>{"Peak(up)", "exit Jump", "enter Run"}));
}

TEST_F(AnimatorTest, LoopingExitTimeNeedsTheConditionAtTheCrossing) {
    animator->Play("Run");
    animator->SetFloat("speed", 0.1f);
    Frames(4, 0.1f);  // normalized 0.4: not yet at the exit time
    EXPECT_TRUE(animator->IsInState("Run"));
    // The step goes from 0.4 to 0.6, passing the exit time of 0.5 without landing on it, so a
    // crossing has to count as well as an exact hit.
    animator->Update(0.2f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, BigStepFiresEachEventOnce) {
    animator->Play("Jump");
    target.TakeLog();
    // One step covers six times the length of the jump clip. The event inside it must still fire,
    // and before the exit is logged.
    animator->Update(3.0f);
    EXPECT_EQ(target.TakeLog(), (std::vector<std::string>{"Peak(up)", "exit Jump", "enter Run"}));
}

TEST_F(AnimatorTest, PlayJumpsToTheStartOfAState) {
    animator->Play("Jump");
    animator->Update(0.2f);
    // Playing the current state restarts it and logs a fresh exit and enter. The two 0.2 s updates
    // add up to 0.4 s, but Peak at 0.25 s is never reached because the second one starts from 0
    // again.
    animator->Play("Jump");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    animator->Update(0.2f);
    EXPECT_EQ(target.TakeLog(), (std::vector<std::string>{"exit Idle", "enter Jump", "exit Jump", "enter Jump"}));
    EXPECT_FALSE(animator->Play("Nowhere"));
}

TEST_F(AnimatorTest, ResetRestoresDefaults) {
    animator->Play("Run");
    // No Update follows, so the trigger is still pending when Reset has to clear it.
    animator->SetTrigger("Jump");
    animator->SetInteger("lives", 1);
    animator->Reset();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    EXPECT_EQ(animator->GetInteger("lives"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("grounded"));
}

// A setter returns false and changes nothing when the name is unknown or the parameter has another
// type. There is no conversion, not even from float to int: lives keeps its 3.
TEST_F(AnimatorTest, SettersRejectUnknownNamesAndWrongTypes) {
    EXPECT_FALSE(animator->SetTrigger("TriReset"));
    EXPECT_FALSE(animator->SetTrigger("grounded"));
    EXPECT_FALSE(animator->SetBool("lives", true));
    EXPECT_FALSE(animator->SetFloat("lives", 2.0f));
    EXPECT_EQ(animator->GetInteger("lives"), 3);
}

TEST(AnimatorWithoutController, IsInert) {
    AnimationLibrary library;
    test::RecordingTarget target;
    // With a null controller there are no states or parameters: Update does nothing harmful, the
    // state name is empty and setters and Play return false.
    Animator animator(nullptr, library, target);
    animator.Update(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FALSE(animator.SetTrigger("TriOpen"));
    EXPECT_FALSE(animator.Play("Idle"));
}

// The engine loop hands each animator the delta its mode asks for.
float DeltaFor(const Animator& animator, const Clock& clock) {
    return animator.updateMode == AnimatorUpdateMode::Unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime();
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    // The second animator gets its own target so that the two do not write the same "x" and log.
    test::RecordingTarget pausedTarget;
    Animator scaled(library.Controller("runner"), library, pausedTarget);
    animator->updateMode = AnimatorUpdateMode::Unscaled;
    animator->Play("Jump");
    scaled.Play("Jump");
    Clock clock;
    // Set before the first frame, so no scaled delta above zero ever reaches the second animator,
    // whose time must still be exactly 0 at the end.
    clock.SetTimeScale(0.0);
    // 40 frames of 1/60 s make about 0.67 s of real time, enough to pass the 0.5 s jump and be in
    // Run.
    for (int frame = 0; frame < 40; ++frame) {
        clock.BeginFrame(1.0 / 60.0);
        animator->Update(DeltaFor(*animator, clock));
        scaled.Update(DeltaFor(scaled, clock));
    }
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(scaled.IsInState("Jump"));
    EXPECT_FLOAT_EQ(scaled.NormalizedTime(), 0.0f);
}

}  // namespace
}  // namespace lw
