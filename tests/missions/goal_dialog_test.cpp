// The goal dialogs against a scripted service: only the latest fetch may
// change the dialog, a fetch never replaces a held goal, Cancel and Apply
// follow the held state, and today's completed goal is not offered again.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/http/fake_http_client.h"
#include "game/core/modules.h"
#include "game/progression/goal_dialog.h"

namespace lw {
namespace {

using M = Modules;

constexpr const char* kOffer = "20450;1;0;3;1;2";
constexpr const char* kOther = "20450;2;1;5;0;500";

class GoalDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        M::listMissions = {{"iconMissionStar", {}}, {"iconMissionGem", {}}, {"iconMissionCup", {}}, {"iconMissionHeart", {}}};
        M::listChallenge.clear();
        for (char c : std::string("NRU")) M::listChallenge.push_back({std::string(1, c), {}});
        missions = &world.Create("Page").AddBehaviour<MissionsController>(http);
        Frames(1);
    }
    void TearDown() override { ResetModules(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            world.Step(1.0 / 60.0);
        }
    }
    void Answer(std::size_t request, const std::string& body) {
        http.Respond(request, 200, body);
        Frames(2);
    }

    World world;
    FakeHttpClient http;
    MissionsController* missions = nullptr;
};

TEST_F(GoalDialogTest, TheFirstOfferAfterAStartIsTakenAndAFetchNeverReplacesAHeldGoal) {
    missions->StartShowMessage(false);
    ASSERT_EQ(http.SentRequests().size(), 1u);
    EXPECT_EQ(http.SentRequests()[0].body, "table=MissionsVexa");
    Answer(0, std::string(kOffer) + "\r\n");
    EXPECT_EQ(M::dataMissionsUse, kOffer) << "taken without asking, its line end trimmed";
    EXPECT_EQ(M::totalItemMissions, 3);
    EXPECT_FALSE(M::autoGetMissions);
    EXPECT_EQ(missions->State(), GoalDialogState::held);

    // Cancel, then Apply before the new fetch lands: the abandoned goal is
    // taken again and the late answer changes nothing.
    missions->ButtonApplyCancelClick();
    EXPECT_EQ(M::dataMissionsUse, "");
    EXPECT_EQ(missions->State(), GoalDialogState::fetching);
    missions->ButtonApplyCancelClick();
    EXPECT_EQ(M::dataMissionsUse, kOffer);
    Answer(1, kOther);
    EXPECT_EQ(M::dataMissionsUse, kOffer);
    EXPECT_EQ(M::dataMissionsNew, kOffer);
    EXPECT_EQ(missions->State(), GoalDialogState::held);
}

TEST_F(GoalDialogTest, OnlyTheLatestFetchIsApplied) {
    M::autoGetMissions = false;
    missions->StartShowMessage(false);
    missions->StartShowMessage(false);  // a second return to the menu
    ASSERT_EQ(http.SentRequests().size(), 2u);
    Answer(1, kOffer);
    EXPECT_EQ(M::dataMissionsNew, kOffer);
    EXPECT_EQ(missions->State(), GoalDialogState::offer);
    Answer(0, kOther);
    EXPECT_EQ(M::dataMissionsNew, kOffer) << "the older answer came last but is stale";

    // A Cancel's fetch outdates one started before it, even when it fails.
    missions->TakeOffer();
    missions->StartShowMessage(false);
    missions->ButtonApplyCancelClick();
    EXPECT_EQ(missions->FetchNumber(), 3);
    missions->ButtonApplyCancelClick();  // Apply on the shown, abandoned goal
    missions->ButtonApplyCancelClick();  // and Cancel again
    ASSERT_EQ(http.SentRequests().size(), 4u);
    Answer(2, kOther);
    EXPECT_EQ(M::dataMissionsNew, kOffer);
    http.Fail(3, "connection refused");
    Frames(2);
    EXPECT_EQ(missions->State(), GoalDialogState::noOffer);
    EXPECT_EQ(M::dataMissionsUse, "");
}

TEST_F(GoalDialogTest, RefusedAnswersShowNoOfferAndTodaysCompletedGoalWaitsForANewDay) {
    M::autoGetMissions = false;
    M::dataMissionsOld = kOffer;
    const struct {
        const char* body;
        bool newDay;
        GoalDialogState state;
    } cases[] = {
        {"null", true, GoalDialogState::noOffer},
        {"", true, GoalDialogState::noOffer},
        {"20450;1;7;3;1;2", true, GoalDialogState::noOffer},  // no such item kind
        {kOffer, false, GoalDialogState::noOffer},           // completed today
        {kOffer, true, GoalDialogState::offer},              // the same goal on a new day
        {kOther, false, GoalDialogState::offer},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        M::newMissions = cases[i].newDay;
        M::dataMissionsNew.clear();
        missions->StartShowMessage(false);
        Answer(i, cases[i].body);
        EXPECT_EQ(missions->State(), cases[i].state) << "'" << cases[i].body << "'";
        // Apply with no offer only closes; with one it takes it.
        missions->ButtonApplyCancelClick();
        EXPECT_EQ(M::dataMissionsUse, cases[i].state == GoalDialogState::offer ? cases[i].body : "");
        M::dataMissionsUse.clear();
    }
}

TEST_F(GoalDialogTest, TheChallengeAmountIsDrawnWithinItsRangeAtEveryReload) {
    auto& challenge = world.Create("Challenge").AddBehaviour<ChallengeController>(http);
    Frames(1);
    challenge.StartShowMessage(false);
    Answer(0, "20450;0;RUN;1;4,9");
    ASSERT_EQ(M::dataChallengeUse, "20450;0;RUN;1;4,9");
    EXPECT_EQ(M::listTextRequire, (std::vector<std::string>{"R", "U", "N"}));
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        M::ResetChallenge();
        EXPECT_GE(M::totalBonusChallenge, 4);
        EXPECT_LE(M::totalBonusChallenge, 8);
        drawn.insert(M::totalBonusChallenge);
    }
    EXPECT_EQ(drawn.size(), 5u);
    // A word with a letter the track cannot lay is refused.
    M::dataChallengeUse.clear();
    challenge.StartShowMessage(false);
    Answer(1, "20450;0;RAN;1;4,9");
    EXPECT_EQ(challenge.State(), GoalDialogState::noOffer);
}

}  // namespace
}  // namespace lw
