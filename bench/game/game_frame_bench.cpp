// Cost of a full windowed frame of a run: the booted game with the built-in
// player on the track, world step, drawing and buffer swap included, with
// the heap allocations of the measured frames. Needs a display; run it under
// Xvfb for comparable figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "game/app/autoplay_run.h"
#include "game/core/modules.h"
#include "tests/support/counting_new.h"

namespace lw {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMeasuredFrames = 600;
// Ten seconds of play first: the first shader variants, digit shapes and
// pools are made then, and the steady frame is what is measured.
constexpr int kWarmUpFrames = 600;
// The loading scene fills the terrain pool and the intro runs before play.
constexpr int kMaxSetupFrames = 3000;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void MeasureRunFrames(benchmark::State& state, const std::filesystem::path& store) {
    AppOptions options;
    options.headless = false;
    options.mute = true;
    options.autoplay = true;
    options.store = store.string();
    options.deviceId = "BENCHDEVICE01";
    GameSession session(options);
    Runtime& runtime = session.GetRuntime();

    if (!FrameIntoPlay(session, kMaxSetupFrames)) {
        state.SkipWithError("the run never reached play");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) runtime.Frame(kFrameSeconds);

    std::vector<double> frameMs;
    frameMs.reserve(kMeasuredFrames);
    double drawCalls = 0, triangles = 0;
    int maxDrawCalls = 0;
    int framesOutOfPlay = 0;
    long allocations = 0;
    int framesThatAllocated = 0;
    // CPU time tells the work apart from waiting on a busy machine: the game
    // thread's own (logic, vertex work and binning happen there) and the whole
    // process's, the software rasteriser's threads included.
    const double threadStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        const long allocationsBefore = test::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(kFrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        const long made = test::HeapAllocations() - allocationsBefore;
        allocations += made;
        framesThatAllocated += made > 0;
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        const int calls = runtime.LastFrameStats().drawCalls;
        drawCalls += calls;
        triangles += runtime.LastFrameStats().triangles;
        maxDrawCalls = std::max(maxDrawCalls, calls);
        if (Modules::statusGame != StatusGame::play) ++framesOutOfPlay;
    }
    const auto frames = static_cast<double>(frameMs.size());
    state.counters["game_thread_cpu_ms"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart) / frames;
    state.counters["process_cpu_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart) / frames;
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["draw_calls"] = drawCalls / static_cast<double>(frameMs.size());
    state.counters["max_draw_calls"] = maxDrawCalls;
    state.counters["triangles"] = triangles / static_cast<double>(frameMs.size());
    // Global operator new on every thread: the driver's C mallocs are not
    // in it, so what shows is ours (or the driver's shader compiler).
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frames_that_allocated"] = framesThatAllocated;
    // A crash mid-measurement leaves the track still and skews the figures.
    state.counters["frames_out_of_play"] = framesOutOfPlay;
}

void BM_WindowedRunFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no $DISPLAY; run under xvfb-run");
        return;
    }
    const auto store = std::filesystem::temp_directory_path() /
                       ("laneway-bench-game-" + std::to_string(::getpid()));
    try {
        MeasureRunFrames(state, store);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());  // no window or GL context, or broken content
    }
    std::filesystem::remove_all(store);
}
// One pass of fixed length: the boot is far too slow to repeat per estimate.
BENCHMARK(BM_WindowedRunFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lw
