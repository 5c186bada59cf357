// Cost of a headless frame: the whole runtime with an empty scene, and the
// world loop with a few hundred behaviours.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/runtime/runtime.h"

namespace lw {
namespace {

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() / "laneway-bench-runtime";
    RuntimeOptions options;
    options.storeFolder = store;
    options.deviceId = "BENCHDEVICE";
    Runtime runtime(options);
    for (auto _ : state) runtime.Frame(1.0 / 60.0);
    std::filesystem::remove_all(store);
}
BENCHMARK(BM_EmptyHeadlessFrame);

struct Mover : Behaviour {
    void Update() override { Object().SetLocalPosition(Object().LocalPosition() + Vec3(0, 0, -0.1f)); }
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

void BM_WorldFrame300Behaviours(benchmark::State& state) {
    World world;
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    for (int i = 0; i < 300; ++i) world.Create("o" + std::to_string(i)).AddBehaviour<Mover>();
#pragma GCC diagnostic pop
    for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_WorldFrame300Behaviours);

}  // namespace
}  // namespace lw
