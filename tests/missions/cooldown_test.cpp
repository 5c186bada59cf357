// The free-reward timers: the cool-down table on the calendar, and the claim
// with the video it asks for, against a clock and a video the test controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/progression/cooldown_reward.h"
#include "tests/support/test_platform.h"

namespace lw {
namespace {

using M = Modules;

// Checks the timers from the inside out: first the pure calendar and cool-down functions by table,
// then a CooldownKey dialog living in a world, then the payout in Modules::RewardKeysSkis. The
// dialog takes the time of day from platform_.now and its frames from world_.Step, so a test moves
// the clock first and then runs frames or reopens the dialog to make it look. Totals and the save
// store are global, so they are reset around each dialog test.
TEST(CooldownTimer, ReadingsOverTheCoolDownAndAClockThatWentBack) {
    const struct {
        long long elapsed;
        int cooldown;
        CooldownState state;
        float fill;
    } cases[] = {
        {0, 15, CooldownState::waiting, 0.0f},
        {6, 15, CooldownState::waiting, 0.4f},
        {14, 15, CooldownState::waiting, 14.0f / 15.0f},
        {15, 15, CooldownState::ready, 1.0f},
        {4000000000LL, 15, CooldownState::ready, 1.0f},  // years later, no overflow
        {0, 0, CooldownState::ready, 1.0f},
        {-1, 15, CooldownState::clockBack, 0.0f},
        {-3600, 15, CooldownState::clockBack, 0.0f},      // daylight saving ends
        {-86400, 15, CooldownState::clockBack, 0.0f},     // a day at most is forgiven
        {-86401, 15, CooldownState::clockBackFar, 0.0f},
        {-2 * 86400, 15, CooldownState::clockBackFar, 0.0f},
    };
    // The fill is elapsed over cool-down, held between 0 and 1: 6 of 15 gives 0.4, and 14 of 15
    // still waits. A cool-down of 0 is ready at once instead of dividing by zero. Going back
    // exactly 86400 seconds is still clockBack; one second more is clockBackFar.
    for (const auto& c : cases) {
        const CooldownReading r = ReadCooldown(c.elapsed, c.cooldown);
        EXPECT_EQ(r.state, c.state) << c.elapsed;
        EXPECT_FLOAT_EQ(r.fill, c.fill) << c.elapsed;
    }
}

TEST(CooldownTimer, CalendarSecondsAcrossDaysMonthsAndYears) {
    const struct {
        LocalDateTime from, to;
        long long seconds;
    } cases[] = {
        {{2026, 3, 14, 9, 30, 0}, {2026, 3, 14, 9, 30, 6}, 6},
        {{2026, 12, 31, 23, 59, 50}, {2027, 1, 1, 0, 0, 5}, 15},
        {{2028, 2, 28, 12, 0, 0}, {2028, 3, 1, 12, 0, 0}, 2 * 86400},  // a leap year
        {{2026, 2, 28, 12, 0, 0}, {2026, 3, 1, 12, 0, 0}, 86400},
        {{2026, 3, 14, 9, 30, 0}, {2026, 3, 14, 8, 30, 0}, -3600},
    };
    // Each pair is checked both ways, so AddSeconds must also take a negative count. From 23:59:50
    // to 0:00:05 is 10 + 5 = 15 seconds, across a year's end.
    for (const auto& c : cases) {
        EXPECT_EQ(SecondsBetween(c.from, c.to), c.seconds);
        EXPECT_EQ(AddSeconds(c.from, c.seconds), c.to);
    }
}

class CooldownDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        folder_ = std::filesystem::temp_directory_path() / "lw_missions_cooldown";
        // Clears what an interrupted run may have left, so no old values are loaded.
        std::filesystem::remove_all(folder_);
        store_ = std::make_unique<Preferences>(folder_, false);
        SaveLoadData::UseStore(store_.get());
        // The wait starts at the test clock's present time, so every test begins with the whole
        // cool-down ahead.
        M::SaveNewDateTime("GetKey", platform_.now);
        keys_ = &world_.Create("Page").AddBehaviour<CooldownKey>(platform_);
        keys_->runProgress = MirrorWidgets(world_, ui_.Root().Add<ui::Image>("RunProgress"), nullptr).Ref();
        Frames(1);
    }
    void TearDown() override {
        // The world's objects go first, while the store and ui_ still exist; then the global store
        // pointer is cleared before the store it points to is freed.
        world_.DestroyAll();
        SaveLoadData::UseStore(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
        ResetModules();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Step(1.0 / 60.0);
    }
    // Moves only the calendar; the dialog notices once frames run or it is opened again.
    void Later(long long seconds) { platform_.now = AddSeconds(platform_.now, seconds); }

    World world_;
    ui::Ui ui_;
    test::TestPlatform platform_;
    std::filesystem::path folder_;
    std::unique_ptr<Preferences> store_;
    CooldownKey* keys_ = nullptr;
};

TEST_F(CooldownDialog, AClaimAsksForAVideoAndAnEarnedOnePaysOneKeyOnce) {
    M::totalKey = 5;
    keys_->ShowMessageBox();
    keys_->ButtonViewAdsClick();
    EXPECT_EQ(platform_.videosShown, 0) << "a claim before the cool-down has run out";
    Later(15);
    // 61 steps of 1/60 s are just over a second of game time, enough for the dialog to take a new
    // reading.
    Frames(61);
    EXPECT_FLOAT_EQ(keys_->Fill(), 1.0f);
    platform_.videoEarnsReward = true;
    // No frame runs between the click and the checks, so the video's result and the key must
    // arrive within the click itself.
    keys_->ButtonViewAdsClick();
    EXPECT_EQ(platform_.videosShown, 1);
    EXPECT_EQ(platform_.lastVideoRequest, video::kFreeKeys);
    EXPECT_EQ(M::totalKey, 6);
    EXPECT_EQ(M::itemBonusViewAds, "Key");
    keys_->ButtonViewAdsClick();
    EXPECT_EQ(platform_.videosShown, 1) << "the cool-down started again at the claim";
    Later(6);
    Frames(61);
    EXPECT_NEAR(keys_->Fill(), 0.4f, 1e-6f);

    // A video that was not watched to the end grants nothing.
    Later(9);
    // 6 and 9 seconds make the full 15, so the claim is open again and only the unearned video
    // holds the key back.
    Frames(61);
    platform_.videoEarnsReward = false;
    keys_->ButtonViewAdsClick();
    EXPECT_EQ(platform_.videosShown, 2);
    EXPECT_EQ(M::totalKey, 6);
}

TEST_F(CooldownDialog, AClockSetBackADayOrLessKeepsTheKeysFurtherForfeitsThem) {
    M::totalKey = 9;
    keys_->ShowMessageBox();
    Later(-3600);
    Frames(61);
    EXPECT_EQ(M::totalKey, 9);
    // The start time moves to the present. Had it stayed an hour ahead, the next key would take
    // 3615 seconds instead of 15.
    EXPECT_EQ(SecondsBetween(M::LoadOldDateTime("GetKey", platform_.now), platform_.now), 0) << "restarted";
    Later(-2 * 86400);
    // Opening the dialog is enough to judge the jump; no frame is needed. Two days back is past
    // the one-day limit, so all nine keys go, in the store as well as in memory.
    keys_->ShowMessageBox();
    EXPECT_EQ(M::totalKey, 0);
    EXPECT_EQ(store_->GetString("SaveKey"), EncodeInt(0));
}

TEST(RewardKeysSkis, GrantsTheNamedRewardWithinItsRangeAndCap) {
    ResetModules();
    World world;
    M::totalKey = 3;
    M::itemBonusViewAds = "Key";
    M::RewardKeysSkis();
    EXPECT_EQ(M::totalKey, 4) << "the default range gives exactly one key";
    std::set<int> boards;
    // A hundred draws let both amounts turn up, and the set also shows that nothing else does.
    for (int i = 0; i < 100; ++i) {
        M::totalSkis = 10;
        M::itemBonusViewAds = "Skis";
        M::RewardKeysSkis();
        boards.insert(M::totalSkis - 10);
    }
    EXPECT_EQ(boards, (std::set<int>{1, 2}));
    M::totalSkis = M::maxHoverboard;
    M::RewardKeysSkis();
    EXPECT_EQ(M::totalSkis, M::maxHoverboard);
    // A name that is neither "Key" nor "Skis" must leave both stocks as they are.
    M::itemBonusViewAds = "DoubleCoins";
    const int keys = M::totalKey, skis = M::totalSkis;
    M::RewardKeysSkis();
    EXPECT_EQ(M::totalKey, keys);
    EXPECT_EQ(M::totalSkis, skis);
    ResetModules();
}

}  // namespace
}  // namespace lw
