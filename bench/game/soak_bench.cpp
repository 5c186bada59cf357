// An hour of play without a leak: the booted game, headless, with the built-in
// player on the real track and its power-ups, for one simulated hour. Reports
// the object count and resident memory at the start of play, after the first
// five minutes and at the end, their largest values from then on, and how
// much of the run had a power-up on. Too long for the default tests; run it as
//   build/rel/bench/game/bench_game_soak
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/app/autoplay_run.h"
#include "game/core/modules.h"

namespace lw {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFramesPerMinute = 3600;
constexpr int kMinutes = 60;
constexpr int kSettleMinutes = 5;  // pools and caches reach their working size

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool PowerUpOn() {
    using M = Modules;
    return M::usePower || M::useMagnet || M::useRocket || M::useJumper || M::useXPoint || M::useSkis;
}

void BM_HourOfAutoplay(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() / ("laneway-bench-soak-" + std::to_string(::getpid()));
    for (auto _ : state) {
        GameSession session(AutoplayRunOptions(3, store.string(), "SOAKDEVICE02"));
        Runtime& runtime = session.GetRuntime();
        if (!FrameIntoPlay(session)) {
            state.SkipWithError("the run never reached play");
            break;
        }
        state.counters["objects_start"] = static_cast<double>(runtime.GetWorld().ObjectCount());
        state.counters["rss_mib_start"] = ResidentMiB();
        double settledObjects = 0, settledMiB = 0, mostObjects = 0, mostMiB = 0;
        long powerUpFrames = 0;
        for (int minute = 1; minute <= kMinutes; ++minute) {
            for (int i = 0; i < kFramesPerMinute; ++i) {
                runtime.Frame(kFrameSeconds);
                powerUpFrames += PowerUpOn();
            }
            if (Modules::statusGame != StatusGame::play) {
                state.SkipWithError(("the run ended in minute " + std::to_string(minute)).c_str());
                break;
            }
            const auto objects = static_cast<double>(runtime.GetWorld().ObjectCount());
            const double mib = ResidentMiB();
            if (minute == kSettleMinutes) {
                settledObjects = objects;
                settledMiB = mib;
            }
            if (minute >= kSettleMinutes) {
                mostObjects = std::max(mostObjects, objects);
                mostMiB = std::max(mostMiB, mib);
            }
            state.counters["objects_end"] = objects;
            state.counters["rss_mib_end"] = mib;
        }
        state.counters["objects_at_5min"] = settledObjects;
        state.counters["objects_max"] = mostObjects;
        state.counters["rss_mib_at_5min"] = settledMiB;
        state.counters["rss_mib_max"] = mostMiB;
        state.counters["power_up_share"] =
            static_cast<double>(powerUpFrames) / static_cast<double>(kMinutes * kFramesPerMinute);
    }
    std::filesystem::remove_all(store);
}
BENCHMARK(BM_HourOfAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lw
