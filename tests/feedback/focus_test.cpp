// Losing the window's focus pauses the run exactly where the pause button
// could: in play with the HUD up, not in the menu, not over an open dialog.
#include <memory>

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "game/core/feedback_builder.h"
#include "game/core/main_page_builder.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/language/all_languages.h"
#include "tests/feedback/feedback_fixture.h"
#include "tests/prefs/temp_folder.h"
#include "tests/support/runtime_game.h"
#include "tests/support/test_platform.h"

namespace lw::test {
namespace {

using M = Modules;

// Builds the main page with its dialogs on a headless runtime and connects the focus handler to
// it, so that the tests can call the handler directly.
class FocusLoss : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGameAnimations();
        ResetModules();
        RuntimeOptions options;
        options.headless = true;
        options.storeFolder = folder.Path();
        options.deviceId = "TESTDEVICE01";
        runtime = std::make_unique<Runtime>(options);
        LoadLanguageFonts(runtime->Fonts());
        game = std::make_unique<GameContext>(RuntimeGame(*runtime, platform, SourceDir() / "content"));
        page = &BuildMainPage(*game);
        BuildFeedback(*game, *page);
        // The handler keeps a reference to the page's object and not a plain pointer to the page,
        // because the runtime that stores it outlives the world's objects during TearDown.
        runtime->onFocusLost = [pageObject = page->ObjectRefOf()] { PauseOnFocusLoss(pageObject); };
        Frames(5);
    }
    void TearDown() override {
        // The objects go while the game context and the runtime still exist, then the context,
        // which was built from the runtime, and the runtime last.
        runtime->GetWorld().DestroyAll();
        game.reset();
        runtime.reset();
        ResetModules();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
    }
    // Both signs are needed: a stopped clock alone or an open dialog alone does not count as
    // paused.
    bool Paused() { return runtime->GetWorld().GetClock().TimeScale() == 0.0f && page->mesPauseGame->ActiveSelf(); }

    TempFolder folder;
    std::unique_ptr<Runtime> runtime;
    TestPlatform platform;
    std::unique_ptr<GameContext> game;
    PageMainGame* page = nullptr;
};

// Goes through one run in order: menu, play, already paused, and play with an offer open. Each
// stage depends on the state left by the one before, so the steps cannot be rearranged.
TEST_F(FocusLoss, PausesOnlyWhereThePauseButtonWorks) {
    ASSERT_EQ(M::statusGame, StatusGame::menu);
    runtime->onFocusLost();
    Frames(2);
    EXPECT_FALSE(Paused()) << "the menu has no pause";

    M::gameGuide = "NO";
    page->ClickPlayGame(false);
    // 150 frames are 2.5 s, the time given for the run to get from the menu into play; the
    // assertion ends the test if it did not.
    Frames(150);
    ASSERT_EQ(M::statusGame, StatusGame::play);
    runtime->onFocusLost();
    Frames(2);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(M::statusGame, StatusGame::play);

    runtime->onFocusLost();  // again while paused: the dialog is open
    Frames(2);
    EXPECT_TRUE(Paused());
    // A second loss of focus must not act like a press on the close button and begin the count
    // back into the run.
    EXPECT_FALSE(page->mesCountTime->ActiveSelf());

    page->mesPauseGame->GetBehaviour<MessagePauseGame>()->ButtonCloseClick();
    // 200 frames are about 3.3 s, enough for the run to resume after the dialog closes. If it were
    // still paused, the last check would say nothing about the offer, so this one is an assertion.
    Frames(200);
    ASSERT_FALSE(Paused());
    M::mesSaveMeBox->SetActive(true);  // an offer counting down must not be frozen behind a pause
    runtime->onFocusLost();
    Frames(2);
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace lw::test
