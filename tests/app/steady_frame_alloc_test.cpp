// A steady frame of a run allocates nothing: the booted game, headless, with
// the built-in player on the real track (pickups and power-ups, no
// tutorial), warmed up, then a minute of play with every global operator new
// counted frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/app/autoplay_run.h"
#include "game/core/modules.h"
#include "tests/support/counting_new.h"

namespace lw {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

bool PowerUpOn() {
    using M = Modules;
    return M::usePower || M::useMagnet || M::useRocket || M::useJumper || M::useXPoint || M::useSkis;
}

TEST(SteadyFrameAllocationTest, AMinuteOfAutoplayAllocatesNothing) {
    const auto store = std::filesystem::temp_directory_path() / ("laneway-alloc-" + std::to_string(::getpid()));
    {
        GameSession session(AutoplayRunOptions(7, store.string(), "ALLOCDEVICE01"));
        Runtime& runtime = session.GetRuntime();
        FrameIntoPlay(session);
        ASSERT_EQ(Modules::statusGame, StatusGame::play) << "the run never started";

        // The pools, caches and buffers reach their working sizes in the first minute.
        for (int i = 0; i < 3600; ++i) runtime.Frame(kFrameSeconds);
        // Offline, the score post that failed at the start is sent again at
        // most once a minute (backing off from two seconds): its request and
        // its waiting are allocated in the two frames that start them. Every
        // other frame must allocate nothing.
        constexpr int kCounted = 3600;
        long allocations = 0;
        int framesThatAllocated = 0, framesWithPowerUp = 0;
        const int coinsBefore = Modules::coinPlayer;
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
        EXPECT_LE(framesThatAllocated, 2) << allocations << " allocations in " << framesThatAllocated << " of "
                                          << kCounted << " frames";
    }
    std::filesystem::remove_all(store);
}

}  // namespace
}  // namespace lw
