// Frames while a hostile leaderboard loads: 30 avatars of 2048 x 2048 arrive
// in one frame. "OnTheMainThread" is their decoding as one frame did it
// before; "FramesWhileDecoding" steps the client's frames while its worker
// decodes them, and reports the longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/http/fake_http_client.h"
#include "game/online/avatar_image.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

constexpr int kAvatars = 30;

const std::vector<std::uint8_t>& LargeAvatar() {
    static const std::vector<std::uint8_t> jpeg = [] {
        Image image{2048, 2048, std::vector<std::uint8_t>(std::size_t(2048) * 2048 * 4)};
        for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = std::uint8_t((i / 4) % 2048 / 8 + i % 4);
        return EncodeJpeg(image);
    }();
    return jpeg;
}

void OnTheMainThread(benchmark::State& state) {
    const auto& jpeg = LargeAvatar();
    for (auto _ : state) {
        for (int i = 0; i < kAvatars; ++i) benchmark::DoNotOptimize(DecodeAvatar(jpeg));
    }
}
BENCHMARK(OnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void FramesWhileDecoding(benchmark::State& state) {
    const auto& jpeg = LargeAvatar();
    double longest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        World world;
        FakeHttpClient http;
        ScoreClient& client =
            world.Create("ScoreClient").AddBehaviour<ScoreClient>(http, DeviceIdentity{"BENCH01", ""});
        world.Step(1.0 / 60.0);
        int arrived = 0;
        for (int i = 0; i < kAvatars; ++i) {
            client.LoadAvatar("http://img.example/" + std::to_string(i) + ".jpg", [&](Image) { ++arrived; });
        }
        for (int i = 0; i < kAvatars; ++i) http.RespondBytes(std::size_t(i), 200, jpeg);
        while (arrived < kAvatars) {
            const auto start = std::chrono::steady_clock::now();
            http.Poll();
            world.Step(1.0 / 60.0);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // the rest of a 60 Hz frame
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(FramesWhileDecoding)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lw
