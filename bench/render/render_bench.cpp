// Cost of one windowed frame of a busy run: ~150 lit, fogged meshes and a
// UI of 60 quads over three textures. Reports median and p99 frame times and
// the draw calls. Needs a display (run under xvfb-run); skipped without one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace {

using namespace lw;

// Meshes and textures are created through r, so the returned frame is meant for that renderer
// alone. Building it once keeps uploads and scene setup out of the measured frames.
Frame BusyFrame(Renderer& r) {
    const MeshHandle meshes[] = {r.CreateMesh(MakeBox({2, 2, 2})), r.CreateMesh(MakeCylinder(0.5f, 3.0f)),
                                 r.CreateMesh(MakeWedge({2.5f, 1.5f, 4})), r.CreateMesh(MakeSphere(0.5f))};
    // The value fills the alpha byte too, so the icon is partly transparent even before the quad's
    // own 0.8 alpha.
    const std::vector<std::uint8_t> icon(32 * 32 * 4, 200);
    const std::vector<std::uint8_t> atlas(256 * 256, 255);
    const TextureHandle iconTexture = r.CreateTexture(32, 32, TextureFormat::Rgba8, icon);
    const TextureHandle atlasTexture = r.CreateTexture(256, 256, TextureFormat::R8, atlas);

    Frame f;
    f.clearColour = {0.6f, 0.75f, 0.9f, 1};
    f.fog = {true, {0.6f, 0.75f, 0.9f}, 20.0f, 120.0f};
    f.camera.position = {0, 6, -9};
    f.camera.LookAt({0, 1, 15});
    for (int i = 0; i < 150; ++i) {
        MeshDraw d;
        // Neighbouring draws always differ in mesh, and the colour cycles by seven, so the same
        // pair returns only after 28 draws.
        d.mesh = meshes[i % 4];
        d.material.baseColour = {0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.6f, 1};
        // Five columns at x = -8 to 8, each mesh 0.8 farther away than the last: i = 7 lands at x
        // = 0, z = 5.6, and the last one at z = 119.2.
        d.model = glm::translate(Mat4(1.0f), Vec3(static_cast<float>(i % 5 - 2) * 4.0f, 1, static_cast<float>(i) * 0.8f));
        f.meshes.push_back(d);
    }
    // The empty handle is the third case. Cycling through them means consecutive quads never share
    // a texture, the hard case for merging draws.
    const TextureHandle textures[] = {{}, iconTexture, atlasTexture};
    // Integer division gives six rows of ten: i = 37 sits at x = 336, y = 620.
    for (int i = 0; i < 60; ++i)
        f.overlay.AddQuad(textures[i % 3], {static_cast<float>(i % 10) * 48, static_cast<float>(i / 10) * 40 + 500, 40, 32},
                          Vec4(1, 1, 1, 0.8f));
    return f;
}

void BM_WindowedFrame(benchmark::State& state) {
    // Declared before the renderer so that it is destroyed after it; GL calls need the window's
    // context.
    auto platform = CreateSdlPlatform();
    Renderer renderer;
    const Frame frame = BusyFrame(renderer);
    std::vector<double> ms;
    FrameStats stats;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stats = renderer.Render(frame, platform->DrawableSize());
        platform->SwapBuffers();
        glFinish();  // count the GPU's work, not just its submission
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Both percentiles index into the sorted times: with 200 frames they are entries 100 and 198.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    // Taken from the last frame only, which is enough because every iteration renders the same
    // one.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshesDrawn;
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Tested before the library starts, and returns 0 so that a machine without a display doesn't
    // count as a failure.
    if (!std::getenv("DISPLAY")) {
        std::puts("bench_render: skipped, no display (run under xvfb-run)");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
