// The end of a race on one phone: the first decision stands, a win climbs
// the ladder and a loss never does, and the result dialog's OKAY banks the
// run once and returns to the menu.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/online/message_result_online.h"
#include "game/online/run_effect_view_enemy.h"

namespace lw {
namespace {

using M = Modules;

// Drives the race's result view and the result dialog by direct calls, without stepping the world,
// and reads the outcome from the view and from the counters in Modules. Those counters are static
// and outlive a test, so they are reset both before and after each one.
class RaceResultTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { ResetModules(); }
    World world_{9};
};

// With two wins behind it, the first call makes the third win, which pays 1000 and moves the
// ladder to step 1. The opposite call that follows must change nothing.
TEST_F(RaceResultTest, FirstDecisionStandsAndOnlyWinsClimbTheLadder) {
    auto& view = world_.Create("PanelViewEnemy").AddBehaviour<RunEffectViewEnemy>();
    M::totalWin = 2;
    view.StartView(true);
    view.StartView(false);  // the winner's own leave after the other left
    EXPECT_EQ(view.RaceResult(), "win");
    EXPECT_EQ(M::winNow, 1);
    EXPECT_EQ(M::loseNow, 0);
    EXPECT_EQ(M::totalWin, 3);
    EXPECT_EQ(M::bonusWin, 1);
    EXPECT_EQ(view.bonusCoins, 1000);
    EXPECT_FALSE(view.stringTitle.empty());

    // Clears the decision only: the win counters, and the 1000 in bonusCoins, carry over into the
    // next race.
    view.ResetView();
    EXPECT_EQ(view.RaceResult(), "none");
    view.StartView(false);
    view.StartView(true);
    EXPECT_EQ(view.RaceResult(), "lose");
    EXPECT_EQ(M::loseNow, 1);
    EXPECT_EQ(M::winNow, 1);
    EXPECT_EQ(M::totalWin, 3);
    EXPECT_EQ(M::bonusWin, 1);
    EXPECT_EQ(view.bonusCoins, 1000) << "a loss pays nothing new";
}

TEST_F(RaceResultTest, ResultShowsOneCharacterPosedForTheOutcome) {
    GameObject& backdrop = world_.Create("ParentResultOnline");
    M::parentResultOnline = backdrop.Ref();
    GameObject& holder = world_.Create("ScenePorts");
    M::scenePorts = holder.Ref();
    std::vector<CharacterPose> asked;
    // Stands in for the real character builder: it notes the pose asked for and hangs an empty
    // object under the given parent, so that the children can be counted.
    holder.AddBehaviour<ScenePorts>().createCharacterDisplay = [this, &asked](GameObject& parent, CharacterPose pose) {
        asked.push_back(pose);
        return &world_.Create("Display", &parent);
    };
    auto& view = world_.Create("PanelViewEnemy").AddBehaviour<RunEffectViewEnemy>();
    // Two losses in a row show that a repeated pose does not leave two characters behind.
    const struct {
        bool win;
        CharacterPose pose;
    } races[] = {{true, CharacterPose::win}, {false, CharacterPose::lose}, {false, CharacterPose::lose}};
    for (const auto& race : races) {
        backdrop.SetActive(false);  // the return to the menu
        // From the second race on, a character from the race before exists here, so this checks
        // the hiding and not just an empty start.
        EXPECT_EQ(view.ResultModelPose(), std::nullopt) << "hidden with the backdrop";
        view.ResetView();
        view.StartView(race.win);
        view.HideEffect();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), race.pose);
        EXPECT_EQ(view.ResultModelPose(), race.pose);
        EXPECT_EQ(backdrop.Children().size(), 1u) << "the previous race's character is gone";
    }
}

// In the first case 500 beats the best of 100, and 1000 + 30 coins make 1030; a second banking
// would show as 1060. In the second case 50 leaves the best at 100, yet its 7 coins still count.
TEST_F(RaceResultTest, OkayBanksTheRunOnceAndGoesBackToTheMenu) {
    GameObject& box = world_.Create("MessageResultOnline");
    auto& dialog = box.AddBehaviour<MessageResultOnline>();
    int resets = 0;
    dialog.resetGame = [&resets] { ++resets; };
    const struct {
        float score, best;
        int coins, total;
        float bestAfter;
        int totalAfter;
    } cases[] = {
        {500.0f, 100.0f, 30, 1000, 500.0f, 1030},
        {50.0f, 100.0f, 7, 1000, 100.0f, 1007},
    };
    for (const auto& c : cases) {
        // The press in the case before closed the box, and a closed box ignores OKAY.
        box.SetActive(true);
        M::scorePlayer = c.score;
        M::totalScore = c.best;
        M::coinPlayer = c.coins;
        M::totalCoin = c.total;
        M::autoTapPlay = true;
        dialog.ButtonOkayClick();
        dialog.ButtonOkayClick();  // a second press once closed does nothing
        EXPECT_EQ(M::totalScore, c.bestAfter);
        EXPECT_EQ(M::totalCoin, c.totalAfter);
        EXPECT_FALSE(M::autoTapPlay);
        EXPECT_FALSE(box.ActiveSelf());
    }
    EXPECT_EQ(resets, 2);
}

}  // namespace
}  // namespace lw
