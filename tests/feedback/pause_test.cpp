// The pause dialog and the resume countdown: the clock stops and the state
// stays, the countdown runs 3-2-1 on unscaled time at 1 s per count, a second
// resume is ignored, and quitting restarts the clock and leaves the run.
#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/feedback_builder.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "tests/feedback/feedback_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Each test starts with a run in play and the pause dialog just opened. From there it presses the
// dialog's buttons through their click methods and steps frames at 60 a second, reading the
// clock's time scale to tell whether the game is held.
class Pause : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetModules();
        SaveLoadData::UseStore(nullptr);
        dialogs = BuildPauseDialogs(world, ui.Root(), SourceDir() / "content" / "ui");
        // Quitting only raises a counter here, so the tests can tell whether and how often the run
        // was left.
        dialogs.pause->quitRun = [this] { ++quits; };
        M::statusGame = StatusGame::play;
        Open();
    }
    // The box is made active before its opening trigger fires, and ShowMessageBox comes last. The
    // clock is held from then on, so the opening has to play on unscaled time.
    void Open() {
        dialogs.pauseBox->SetActive(true);
        FireUiTrigger(dialogs.pauseBox, "TriOpen");
        dialogs.pause->ShowMessageBox();
    }
    float TimeScale() { return world.GetClock().TimeScale(); }
    // Gives "none" when there is no text to read, so a missing number fails the comparison instead
    // of dereferencing null.
    std::string Number() {
        GameObject* number = dialogs.countBox->FindChild("EffectCount");
        auto* text = WidgetOf<ui::Text>(number);
        return text ? text->content : "none";
    }
    // Skips objects already marked destroyed, which may still be listed among the children.
    int Numbers() {
        int n = 0;
        for (const ObjectRef& c : dialogs.countBox->Children())
            if (c && c->Name() == "EffectCount" && !c->IsDestroyed()) ++n;
        return n;
    }
    PauseDialogs dialogs;
    int quits = 0;
};

TEST_F(Pause, StopsTheClockAndKeepsTheState) {
    Frames(30);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(M::statusGame, StatusGame::play);
    EXPECT_TRUE(dialogs.pauseBox->ActiveSelf());
    EXPECT_FLOAT_EQ(WidgetOf<ui::Widget>(dialogs.pauseBox)->alpha, 1.0f) << "opened while paused";
    EXPECT_EQ(WidgetOf<ui::Text>(dialogs.pause->textGoHome)->content, "playGoHome");
}

// Frames since the click: "3" at 2 and 32, "2" at 62, "1" at 122, still held at 179 and running
// again at 183. That puts the resume at 180 frames, or 3 s.
TEST_F(Pause, CountdownRunsOnUnscaledTimeThenResumes) {
    Frames(30);
    dialogs.pause->ButtonCloseClick();
    EXPECT_TRUE(dialogs.countBox->ActiveSelf());
    EXPECT_EQ(WidgetOf<ui::Text>(dialogs.countBox->FindChild("TextStartIn"))->content, "playStartIn");
    Frames(2);
    EXPECT_EQ(Number(), "3");
    Frames(30);
    EXPECT_FALSE(dialogs.pauseBox->ActiveSelf()) << "the pause dialog closed itself";
    EXPECT_EQ(Number(), "3");
    Frames(30);  // 1 s after the start
    EXPECT_EQ(Number(), "2");
    EXPECT_EQ(TimeScale(), 0.0f);
    Frames(60);
    EXPECT_EQ(Number(), "1");
    EXPECT_EQ(TimeScale(), 0.0f);
    Frames(57);
    EXPECT_EQ(TimeScale(), 0.0f) << "just under 3 s";
    Frames(4);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(dialogs.countBox->ActiveSelf());
    // The number is counted one frame later, which gives its destruction time to go through.
    Frames(1);
    EXPECT_EQ(Numbers(), 0) << "the number is destroyed";
    EXPECT_EQ(M::statusGame, StatusGame::play);
}

// Neither a second resume nor a quit may act once the countdown runs. One number and no quit show
// that both clicks were dropped, and the clock still restarts on the first click's schedule.
TEST_F(Pause, ResumeWhileCountingIsIgnored) {
    dialogs.pause->ButtonCloseClick();
    Frames(3);
    dialogs.pause->ButtonCloseClick();  // the closing dialog is still on screen
    dialogs.pause->ButtonHomeClick();
    Frames(1);
    EXPECT_EQ(Numbers(), 1);
    EXPECT_EQ(quits, 0) << "quitting mid-countdown would restart the clock in the menu";
    // With the 4 frames before it this makes 194, past the 180 that the countdown takes.
    Frames(190);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// The guard against a second resume must be released when a countdown ends. Otherwise the next
// pause could not be left, so the second round has to begin at "3" again.
TEST_F(Pause, PausingAgainAfterAResumeCountsAgain) {
    dialogs.pause->ButtonCloseClick();
    Frames(200);
    ASSERT_EQ(TimeScale(), 1.0f);
    Open();
    Frames(20);
    EXPECT_EQ(TimeScale(), 0.0f);
    dialogs.pause->ButtonCloseClick();
    Frames(2);
    EXPECT_EQ(Number(), "3");
    Frames(200);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(Pause, QuittingRestartsTheClockAndLeavesTheRun) {
    // Switched on first so that the check below can see quitting turn it off.
    M::autoTapPlay = true;
    Frames(20);
    dialogs.pause->ButtonHomeClick();
    // No frame runs between the click and these checks: quitting takes effect at once, without a
    // countdown.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(dialogs.pauseBox->ActiveSelf());
    EXPECT_FALSE(M::autoTapPlay);
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace lw::test
