// A visual check of the renderer: a lit, fogged street of boxes with a
// spinning box, particles, a render-to-texture inset and a few 2D widgets;
// saves a screenshot after a number of frames.
// Usage: render_demo [--frames N] [--out FILE.png]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace {

using namespace lw;

// Renders a small animated scene for a fixed number of frames and saves the last one as an image.
// The meshes are built once and their handles kept in Scene; after that, every frame refills a
// Frame from those handles and a time value. The same world is rendered twice per frame, first
// into a small target and then to the window, where the overlay shows the first picture as an
// inset. Arguments are parsed in main, which also turns exceptions into an exit code.
struct Scene {
    MeshHandle ground;
    MeshHandle street;  // every static box merged into one mesh
    MeshHandle box;
    MeshHandle ball;
};

Scene BuildScene(Renderer& r) {
    Scene s;
    s.ground = r.CreateMesh(MakePlane({60, 400}));
    MeshData street;
    const Vec4 colours[] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 24; ++i) {
        // Cycles through x -5, 0 and 5, while z advances by 9 per box, from 12 to 219.
        const float lane = static_cast<float>(i % 3 - 1) * 5.0f;
        const float z = 12.0f + static_cast<float>(i) * 9.0f;
        const float height = 1.5f + static_cast<float>((i * 7) % 4);
        // Lifting the box by half its height rests it on y 0. The colour goes in per appended
        // shape because the merged street is later drawn with a single default material.
        AppendMesh(street, MakeBox({2.5f, height, 2.5f}), glm::translate(Mat4(1.0f), Vec3(lane, height * 0.5f, z)),
                   colours[i % 3]);
        // Every fourth box gets a ramp on the camera's side: the box reaches 1.25 towards the
        // camera and the wedge 2 from its own centre, so an offset of 3.5 leaves a gap of 0.25.
        if (i % 4 == 0)
            AppendMesh(street, MakeWedge({2.5f, 1.5f, 4.0f}), glm::translate(Mat4(1.0f), Vec3(lane, 0.75f, z - 3.5f)),
                       Vec4(0.6f, 0.6f, 0.65f, 1));
    }
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 20; ++i)
            AppendMesh(street, MakeCylinder(0.3f, 6.0f, 12),
                       glm::translate(Mat4(1.0f), Vec3(side * 9.0f, 3.0f, static_cast<float>(i) * 12.0f)),
                       Vec4(0.35f, 0.35f, 0.4f, 1));
    s.street = r.CreateMesh(street);
    s.box = r.CreateMesh(MakeBox({1.5f, 1.5f, 1.5f}));
    s.ball = r.CreateMesh(MakeSphere(0.8f));
    return s;
}

Material Coloured(const Vec4& colour, bool alphaBlend = false) {
    Material m;
    m.baseColour = colour;
    m.alphaBlend = alphaBlend;
    return m;
}

// Rebuilds the world part of a frame for time t. It leaves the target and overlay alone, so the
// caller's render target survives from frame to frame.
void FillWorld(Frame& f, const Scene& s, float t) {
    f.clearColour = {0.62f, 0.75f, 0.88f, 1};
    // The fog has the same colour as the clear colour, so distant geometry fades into the
    // background; change both together.
    f.fog = {true, {0.62f, 0.75f, 0.88f}, 25.0f, 140.0f};
    f.camera.position = {0, 6, -9};
    f.camera.LookAt({0, 1.5f, 14});
    // The Frame is reused, so without clearing, the draws of earlier frames would pile up.
    f.meshes.clear();
    f.particles.clear();
    MeshDraw ground{s.ground, Coloured({0.45f, 0.5f, 0.45f, 1}), glm::translate(Mat4(1.0f), Vec3(0, 0, 180)), Vec4(1), {}, 0.0f};
    f.meshes.push_back(ground);
    f.meshes.push_back({s.street, Material{}, Mat4(1.0f), Vec4(1), {}, 0.0f});
    // The rotation is applied before the translation, so the box spins about its own centre while
    // that centre sways and bobs.
    const Mat4 spin = glm::rotate(glm::translate(Mat4(1.0f), Vec3(2.5f * std::sin(t), 1.5f + 0.5f * std::sin(t * 3.0f), 4)),
                                  t * 1.7f, glm::normalize(Vec3(0.3f, 1, 0.2f)));
    f.meshes.push_back({s.box, Coloured({1, 0.55f, 0.1f, 1}), spin, Vec4(1), {}, 0.0f});
    f.meshes.push_back({s.ball, Coloured({0.9f, 0.9f, 1, 0.5f}, true), glm::translate(Mat4(1.0f), Vec3(-2.5f, 1, 2)), Vec4(1), {}, 0.0f});
    ParticleBatch sparks;
    sparks.additive = true;
    for (int i = 0; i < 40; ++i) {
        // Neighbouring sparks sit 0.7 radians apart on a circle of radius 0.9 that follows the
        // box's sideways sway; the t term makes them orbit.
        const float a = static_cast<float>(i) * 0.7f + t * 2.0f;
        sparks.particles.push_back({Vec3(2.5f * std::sin(t) + 0.9f * std::cos(a), 2.8f + 0.4f * std::sin(a * 3.0f),
                                         4 + 0.9f * std::sin(a)),
                                    0.25f, Vec4(1, 0.8f, 0.3f, 0.8f)});
    }
    f.particles.push_back(sparks);
}

void FillOverlay(Overlay& o, TextureHandle inset, float t) {
    o.Clear();
    o.AddQuad({}, {10, 730, 460, 60}, Vec4(0.05f, 0.05f, 0.1f, 0.6f));
    o.AddQuad({}, {20, 745, 300, 30}, Vec4(0.2f, 0.2f, 0.2f, 1));
    // The width swings between 0 and the full 300 of the bar behind it; at t = 0 it is 150.
    o.AddQuad({}, {20, 745, 300 * (0.5f + 0.5f * std::sin(t)), 30}, Vec4(0.2f, 0.85f, 0.3f, 1));
    o.AddRadialFill({}, {350, 735, 50, 50}, Vec4(1, 0.8f, 0.1f, 1), 0.7f);
    o.AddQuad({}, {410, 735, 50, 50}, Vec4(0.9f, 0.2f, 0.3f, 0.9f));
    // The live-picture inset, framed.
    o.AddQuad({}, {396, 16, 68, 88}, Vec4(1));
    // Matches the 60 by 80 render target; the white quad added before it sticks out by 4 on each
    // side and forms the frame.
    o.AddQuad(inset, {400, 20, 60, 80}, Vec4(1));
}

int Run(int frames, const std::string& out) {
    auto platform = CreateSdlPlatform();
    Renderer renderer;
    const Scene scene = BuildScene(renderer);
    const RenderTargetHandle live = renderer.CreateRenderTarget(60, 80);
    FrameLimiter limiter;
    Frame insetFrame;
    insetFrame.target = live;
    Frame frame;
    FrameStats stats;
    for (int i = 0; i < frames; ++i) {
        PlatformEvent e;
        // Drains the event queue each frame. Quitting early counts as success but saves no
        // screenshot.
        while (platform->PollEvent(e))
            if (e.type == PlatformEvent::Type::Quit) return 0;
        // Time comes from the frame index, not a clock, so a given frame count ends on the same
        // pose at any speed: 120 frames end at 119/60, about 1.98.
        const float t = static_cast<float>(i) / 60.0f;
        FillWorld(insetFrame, scene, t);
        // Must come before the main render, whose overlay samples this target; otherwise the inset
        // would lag a frame behind.
        renderer.Render(insetFrame, platform->DrawableSize());
        FillWorld(frame, scene, t);
        FillOverlay(frame.overlay, renderer.TargetTexture(live), t);
        stats = renderer.Render(frame, platform->DrawableSize());
        // The index test short-circuits, so the screenshot is attempted on the last frame alone,
        // before its buffers are swapped.
        if (i + 1 == frames && !renderer.SaveScreenshot(out)) {
            std::fprintf(stderr, "render_demo: cannot write %s\n", out.c_str());
            return 1;
        }
        platform->SwapBuffers();
        limiter.Wait(60);
    }
    std::printf("render_demo: %d frames, last frame %d draw calls (%d meshes, %d overlay batches, %d triangles), saved %s\n",
                frames, stats.drawCalls, stats.meshesDrawn, stats.overlayBatches, stats.triangles, out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    std::string out = "render_demo.png";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            // Text that is not a number parses as 0 and is raised to 1, so Run always reaches a
            // last frame to save.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            // An option given last without its value also ends up here.
            std::fprintf(stderr, "usage: render_demo [--frames N] [--out FILE.png]\n");
            return 2;
        }
    }
    try {
        return Run(frames, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_demo: %s\n", e.what());
        return 1;
    }
}
