// The shipped track offers the genre's power-ups often enough that the
// built-in player, starting from a fresh store, has every timed one on at
// least once in five minutes, and the chaser's stage moves, on several seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "game/app/autoplay_run.h"
#include "game/core/modules.h"

namespace lw {
namespace {

using M = Modules;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFiveMinutes = 5 * 60 * 60;

// A balloon flight and the bonus road are parts of the run too.
bool Running() {
    return M::statusGame == StatusGame::play || M::statusGame == StatusGame::flyScene ||
           M::statusGame == StatusGame::bonusEffect;
}

std::map<std::string, bool> ActiveNow() {
    return {{"sneakers", M::usePower}, {"magnet", M::useMagnet}, {"jetpack", M::useRocket},
            {"multiplier", M::useXPoint}, {"hoverboard", M::useSkis}, {"cable ride", M::useCable}};
}

class TrackPowerUps : public testing::TestWithParam<int> {};

TEST_P(TrackPowerUps, FiveMinutesOfAutoplaySeeEveryTimedPowerUp) {
    const int seed = GetParam();
    const auto store = std::filesystem::temp_directory_path() /
                       ("laneway-powerups-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    {
        GameSession session(AutoplayRunOptions(std::uint64_t(seed), store.string(), "POWERUPDEVICE" + std::to_string(seed)));
        Runtime& runtime = session.GetRuntime();
        // The stored progress is loaded by the time Play can be tapped; the
        // tutorial it brings back is turned off after that.
        const auto playShown = [&] {
            const std::vector<std::string> widgets = session.Host().ClickableWidgets();
            return std::find(widgets.begin(), widgets.end(), "ButtonPlay") != widgets.end();
        };
        for (int i = 0; i < 3000 && !playShown(); ++i) runtime.Frame(kFrameSeconds);
        ASSERT_TRUE(FrameIntoPlay(session)) << "the run never started";
        std::map<std::string, int> framesOn;
        const int firstStage = M::distanceEnemy;
        bool stageChanged = false;
        int frame = 0;
        for (; frame < kFiveMinutes && Running(); ++frame) {
            runtime.Frame(kFrameSeconds);
            for (const auto& [name, on] : ActiveNow()) framesOn[name] += on;
            stageChanged = stageChanged || M::distanceEnemy != firstStage;
        }
        EXPECT_EQ(frame, kFiveMinutes) << "the run ended after " << frame / 60 << " s";
        for (const auto& [name, on] : ActiveNow()) EXPECT_GT(framesOn[name], 0) << name << " was never on";
        EXPECT_TRUE(stageChanged) << "the chaser stayed at stage " << firstStage;
    }
    std::filesystem::remove_all(store);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrackPowerUps, testing::Values(3, 7, 11, 23));

}  // namespace
}  // namespace lw
