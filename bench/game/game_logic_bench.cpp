// Cost of the game's logic during a run: the booted game, headless, with the
// built-in player on the real track. A frame's cost is taken as
// (T(36000 frames) - T(3600 frames)) / 32400 from the start of play, which
// leaves out the warm-up. Pin it to one core for steady figures:
//   taskset -c 3 build/rel/bench/game/bench_game_logic
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/app/autoplay_run.h"
#include "game/core/modules.h"

namespace lw {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kShortRun = 3600;
constexpr int kLongRun = 36000;

// On a shared machine the wall clock also counts other processes' turns;
// the thread's own processor time does not.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_HeadlessRunFrame(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("laneway-bench-logic-" + std::to_string(::getpid()));
    for (auto _ : state) {
        GameSession session(AutoplayRunOptions(7, store.string(), "BENCHDEVICE02"));
        Runtime& runtime = session.GetRuntime();
        if (!FrameIntoPlay(session)) {
            state.SkipWithError("the run never reached play");
            break;
        }
        const double wallStart = WallSeconds(), threadStart = ThreadSeconds();
        for (int i = 0; i < kShortRun; ++i) runtime.Frame(kFrameSeconds);
        const double wallShort = WallSeconds() - wallStart, threadShort = ThreadSeconds() - threadStart;
        for (int i = kShortRun; i < kLongRun; ++i) runtime.Frame(kFrameSeconds);
        const double wallLong = WallSeconds() - wallStart, threadLong = ThreadSeconds() - threadStart;
        if (Modules::statusGame != StatusGame::play) {
            state.SkipWithError("the run ended before its last frame");
            break;
        }
        constexpr double kSteadyFrames = kLongRun - kShortRun;
        state.SetIterationTime((threadLong - threadShort) / kSteadyFrames);
        state.counters["wall_us"] = (wallLong - wallShort) / kSteadyFrames * 1e6;
        state.counters["objects"] = static_cast<double>(runtime.GetWorld().ObjectCount());
    }
    std::filesystem::remove_all(store);
}
// One whole run, reported as the processor time of one steady frame (the
// wall-clock figure beside it). The content is
// loaded once per process, so repeat by running the binary again.
BENCHMARK(BM_HeadlessRunFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lw
