// A steady frame of a run allocates nothing: the booted game, headless, with
// the built-in player on the real track (pickups and power-ups, no
// tutorial), warmed up, then a minute of play with every global operator new
// counted frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/prefs/preferences.h"
#include "game/app/autoplay_run.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/score_client.h"
#include "game/runner/hero_controller.h"
#include "game/runner/power_up_models.h"
#include "tests/support/counting_new.h"

namespace lw {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

bool PowerUpOn() {
    using M = Modules;
    return M::usePower || M::useMagnet || M::useRocket || M::useJumper || M::useXPoint || M::useSkis;
}

// One booted game per process: ctest runs each seed on its own.
class SteadyFrameAllocation : public testing::TestWithParam<std::uint64_t> {};

TEST_P(SteadyFrameAllocation, AMinuteOfAutoplayAllocatesNothing) {
    const auto store = std::filesystem::temp_directory_path() / ("laneway-alloc-" + std::to_string(::getpid()));
    {
        GameSession session(AutoplayRunOptions(GetParam(), store.string(), "ALLOCDEVICE01"));
        Runtime& runtime = session.GetRuntime();
        FrameIntoPlay(session);
        ASSERT_EQ(Modules::statusGame, StatusGame::play) << "the run never started";

        // A store that has seen a run holds the stocks a pickup saves; the
        // first save of a key a new store lacks adds its entry, once.
        Modules::SaveKey();
        Modules::SaveSkis();
        Modules::SaveScoreBooster();
        Modules::SaveHeadStart();
        // The pools, caches and buffers reach their working sizes in the first minute.
        for (int i = 0; i < 3600; ++i) runtime.Frame(kFrameSeconds);
        // Offline, the score post that failed at the start is sent again
        // within the counted minute too: that retry must allocate nothing as
        // well, like every other frame.
        constexpr int kCounted = 3600;
        long allocations = 0;
        int framesThatAllocated = 0, framesWithPowerUp = 0;
        const int coinsBefore = Modules::coinPlayer;
        ASSERT_NE(ScoreClient::Instance(), nullptr);
        const int postAttemptsBefore = ScoreClient::Instance()->PostAttempts();
        for (int i = 0; i < kCounted; ++i) {
            const long before = test::HeapAllocations();
            runtime.Frame(kFrameSeconds);
            const long made = test::HeapAllocations() - before;
            allocations += made;
            framesThatAllocated += made > 0;
            framesWithPowerUp += PowerUpOn();
        }
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        // The real run, not the tutorial's, which hides every pickup.
        EXPECT_EQ(Modules::gameGuide, "NO");
        EXPECT_GT(Modules::coinPlayer, coinsBefore) << "no coin taken in the counted minute";
        EXPECT_GT(framesWithPowerUp, 0) << "no power-up on in the counted minute";
        EXPECT_GT(ScoreClient::Instance()->PostAttempts(), postAttemptsBefore)
            << "the failed score post was not sent again in the counted minute";
        EXPECT_EQ(framesThatAllocated, 0) << allocations << " allocations in " << framesThatAllocated << " of "
                                          << kCounted << " frames";
    }
    std::filesystem::remove_all(store);
}
INSTANTIATE_TEST_SUITE_P(Seeds, SteadyFrameAllocation, testing::Values(3, 7, 11));

// Each power-up model has a spare from the start and the hero's bones have
// room for it, so the first pickup of each places its model without
// allocating, whichever route the run took before.
TEST(SteadyFrameAllocationTest, TheFirstPickupOfEachPowerUpPlacesItsModelWithoutAllocating) {
    const auto store = std::filesystem::temp_directory_path() / ("laneway-alloc-first-" + std::to_string(::getpid()));
    {
        GameSession session(AutoplayRunOptions(7, store.string(), "ALLOCDEVICE03"));
        ASSERT_TRUE(FrameIntoPlay(session));
        GameObject* character = Modules::mainCharacter.Get();
        HeroController* hero = character ? character->GetBehaviour<HeroController>() : nullptr;
        ASSERT_NE(hero, nullptr);
        const struct {
            const char* name;
            ObjectRef model;
        } models[] = {{"ShoeLeft", Modules::itemShoeLeft}, {"ShoeRight", Modules::itemShoeRight},
                      {"Magnet", Modules::itemMagnet},     {"Rocket", Modules::itemRocket},
                      {"Cable", Modules::itemCable}};
        for (const auto& m : models) {
            const long before = test::HeapAllocations();
            const GameObject* placed = AttachPowerUpModel(character, hero->codeBody, m.model.Get(), m.name);
            EXPECT_EQ(test::HeapAllocations() - before, 0) << m.name;
            EXPECT_NE(placed, nullptr) << m.name << " has no place on the hero";
        }
    }
    std::filesystem::remove_all(store);
}

// A key taken in a run is saved at once, store and file; once the store has
// its keys, that save allocates nothing on the game thread or the writer's.
TEST(SteadyFrameAllocationTest, AKeySavedInPlayAllocatesNothing) {
    const auto folder = std::filesystem::temp_directory_path() / ("laneway-alloc-keys-" + std::to_string(::getpid()));
    {
        Preferences store(folder);
        SaveLoadData::UseStore(&store);
        SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDeviceId("ALLOCDEVICE02");
        for (int i = 0; i < 80; ++i) store.SetString("SaveSomethingLongerThanAShortString" + std::to_string(i), "value");
        const auto saveKey = [&store] {
            Modules::totalKey += 1;
            Modules::SaveKey();
            store.WaitForWrites();
        };
        for (int i = 0; i < 3; ++i) saveKey();  // the store, snapshot and text reach their sizes
        const long before = test::HeapAllocations();
        for (int i = 0; i < 10; ++i) saveKey();
        EXPECT_EQ(test::HeapAllocations() - before, 0);
        SaveLoadData::UseStore(nullptr);
        Preferences reopened(folder);
        EXPECT_EQ(reopened.GetString("SaveKey"), std::to_string(Modules::totalKey)) << "every key reached the file";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lw
