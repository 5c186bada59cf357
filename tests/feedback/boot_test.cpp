// Boot: the launch counter with its first-launch reward timers, the loading
// controller's progress with an empty pool, and the loading text's dots.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/boot.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/track/create_pool_terrains.h"
#include "tests/feedback/feedback_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Gives each test a preference folder of its own and makes it the store that the static save
// functions use.
class Boot : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetModules();
        folder = std::filesystem::temp_directory_path() /
                 ("lw_boot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removing the folder beforehand as well as in TearDown clears what an interrupted run may
        // have left, so the launch counter starts from nothing.
        std::filesystem::remove_all(folder);
        store = std::make_unique<Preferences>(folder);
        SaveLoadData::UseStore(store.get());
    }
    void TearDown() override {
        // The static save functions hold a plain pointer to the store, so it is withdrawn before
        // the store is destroyed.
        SaveLoadData::UseStore(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }
    // Stands for one start of the game: a new loader object on the same store, using the value of
    // now at the time of the call. Calling it twice is a second launch.
    void Launch() { world.Create("Loader").AddBehaviour<LoadDataGame>("TESTDEVICE01", now, ObjectRef{}); }

    std::filesystem::path folder;
    std::unique_ptr<Preferences> store;
    LocalDateTime now{2026, 3, 4, 10, 20, 30};
};

TEST_F(Boot, FirstLaunchStartsBothRewardTimersAndLaterOnesLeaveThem) {
    Launch();
    EXPECT_EQ(M::totalUseGame, 1);
    EXPECT_EQ(store->GetInt("SaveTotalUseGame"), 1);
    EXPECT_EQ(M::LoadOldDateTime("GetSkis", now), now);
    EXPECT_EQ(M::LoadOldDateTime("GetKey", now), now);
    const LocalDateTime first = now;
    // Moving the day from 4 to 9 makes the two launches differ, so a timer written again by the
    // second one would be noticed.
    now.day = 9;
    Launch();
    EXPECT_EQ(M::totalUseGame, 2);
    EXPECT_EQ(M::LoadOldDateTime("GetSkis", now), first);
    EXPECT_EQ(M::LoadOldDateTime("GetKey", now), first);
}

// The count goes from 999 to 1000 and stays there on the next launch, both in memory and in the
// store.
TEST_F(Boot, LaunchCounterStopsAt1000) {
    store->SetInt("SaveTotalUseGame", 999);
    Launch();
    EXPECT_EQ(M::totalUseGame, 1000);
    Launch();
    EXPECT_EQ(M::totalUseGame, 1000);
    EXPECT_EQ(store->GetInt("SaveTotalUseGame"), 1000);
}

TEST_F(Boot, LoaderWithNoChunksFillsTheBarAndLoadsTheMainScene) {
    // The marker is created by the scene's own step, so its presence shows that the scene has
    // really been built.
    world.RegisterScene("Main", [this] { return SceneSteps{[this] { world.Create("MainMarker"); }}; });
    auto& page = ui.Root().Add<ui::Widget>("Loading");
    auto& bar = page.Add<ui::Image>("ImgProgress");
    bar.fillAmount = 0.0f;
    auto& effect = page.Add<ui::Image>("EffectPanel");
    effect.active = false;
    // The widget tree is complete at this point; the objects mirrored from it are what the
    // controller's references below are taken from.
    GameObject& object = MirrorWidgets(world, page, nullptr);
    GameObject* effectObject = object.FindChild("EffectPanel");
    effectObject->AddBehaviour<UiAnimator>("transition");

    auto& pool = world.Create("PoolTerrains").AddBehaviour<CreatePoolTerrains>();  // no templates, no scenes
    auto& load = object.AddBehaviour<LoadController>();
    load.imgProgress = object.FindChild("ImgProgress")->Ref();
    load.effectPanel = effectObject->Ref();
    // The controller reaches the pool only through these two functions, one to start it and one to
    // ask for its percentage.
    load.startPool = [&pool] { pool.CallStart(); };
    load.poolPercent = [&pool] { return pool.GetPercent(); };
    load.CallStart();

    // 55 frames are about 0.92 s, just before the pool starts; ten more make about 1.08 s, just
    // after it. An empty pool has nothing to create, so the bar goes from empty to full between
    // the two checks.
    Frames(55);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f) << "the pool starts after 1 s";
    Frames(10);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_EQ(bar.color, load.colorEnd);
    EXPECT_TRUE(effectObject->ActiveSelf());
    EXPECT_TRUE(effectObject->GetBehaviour<UiAnimator>()->IsInState("Close"));
    // The full bar and the closing effect come first and the scene change later, so the marker
    // must not exist yet. The next 80 frames, about 1.3 s, leave time for the change.
    EXPECT_EQ(world.Find("MainMarker"), nullptr);
    Frames(80);
    EXPECT_EQ(world.ActiveScene(), "Main");
    EXPECT_NE(world.Find("MainMarker"), nullptr);
}

// The text has four states, no dots to three dots, and moves on once a second. Sampling at 0.5 s,
// 1.5 s and so on stays clear of the changes, and the fifth sample shows the cycle beginning
// again.
TEST_F(Boot, LoadingTextCyclesThroughThreeDots) {
    auto& text = ui.Root().Add<ui::Text>("TextLoading");
    GameObject& object = MirrorWidgets(world, text, nullptr);
    auto& loading = object.AddBehaviour<TextLoading>();
    loading.textLoading = object.Ref();
    loading.CallStart();
    std::vector<std::string> shown;
    Frames(30);  // 0.5 s: between the steps
    for (int i = 0; i < 5; ++i) {
        shown.push_back(text.content);
        Frames(60);
    }
    const std::vector<std::string> expected = {"topLoading.", "topLoading..", "topLoading...", "topLoading",
                                               "topLoading."};
    EXPECT_EQ(shown, expected);
    // The cycle is in the middle of its second round here. 18 frames, or 0.3 s, after the restart
    // one dot is shown, so the old count was not carried on.
    loading.CallStart();
    Frames(18);
    EXPECT_EQ(text.content, "topLoading.") << "a restart counts from no dots";
}

}  // namespace
}  // namespace lw::test
