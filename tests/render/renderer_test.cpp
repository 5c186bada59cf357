// The GL renderer, drawn into render targets and read back: orientation and
// handedness, culling, fog, texture updates, stale handles, instancing, far
// meshes and draw counts.
// Needs a display (the CI runs it under Xvfb); skipped without one.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace lw {
namespace {

// Channels are ints so that Near can subtract them without wrapping as bytes would.
struct Rgba {
    int r, g, b, a;
};

// Rows are stored one after another, four bytes a pixel, with row 0 at the top of the picture.
// There is no bounds check, so x and y must lie inside the image.
Rgba PixelAt(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is left out of the comparison; the fourth number in an expected colour has no effect.
bool Near(Rgba p, Rgba q, int tolerance = 3) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

std::string Show(Rgba p) {
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
#pragma GCC diagnostic pop
}

class RendererTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    // The platform is created before the renderer, whose GL calls need a current context. A skip
    // returns from here at once, leaving both pointers null; GoogleTest then passes over the test
    // body but still runs TearDown, where resetting a null pointer does nothing.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        platform_ = CreateSdlPlatform();
        renderer_ = std::make_unique<Renderer>();
        target_ = renderer_->CreateRenderTarget(kSize, kSize);
        frame_.target = target_;
        frame_.clearColour = {0, 0, 0, 1};
    }

    // The renderer goes first, in reverse order of creation, so that the platform still exists
    // while the renderer is being destroyed.
    void TearDown() override {
        renderer_.reset();
        platform_.reset();
    }

    // Renders frame_ as it stands into target_ and reads the result back. A failed read is
    // recorded as a test failure but does not stop the test, which then gets an empty image.
    Image Draw() {
        stats_ = renderer_->Render(frame_, {kSize, kSize});
        auto img = renderer_->ReadPixels(target_);
        EXPECT_TRUE(img.has_value());
        return img ? *img : Image{};
    }

    // Without lighting, a pixel shows the base colour itself, so tests can compare exact colours.
    // Tests about light or fog build on this and clear the unlit flag afterwards.
    MeshDraw Unlit(MeshHandle mesh, Vec4 colour, Mat4 model) {
        MeshDraw d;
        d.mesh = mesh;
        d.material.unlit = true;
        d.material.baseColour = colour;
        d.model = model;
        return d;
    }

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Renderer> renderer_;
    RenderTargetHandle target_;
    // Lives through the whole test, so a loop over cases must replace or clear the meshes, or the
    // earlier cases' draws would still be in the picture and in the counts.
    Frame frame_;
    // Holds the counts of the latest Draw only; calling the renderer directly leaves them
    // unchanged.
    FrameStats stats_;
};

TEST_F(RendererTest, ReadBackRowsRunFromTheTop) {
    frame_.overlay.AddQuad({}, {0, 32, 64, 32}, Vec4(1, 0, 0, 1));  // upper half, y up
    const Image img = Draw();
    EXPECT_TRUE(Near(PixelAt(img, 10, 5), {255, 0, 0, 255})) << "top row: " << Show(PixelAt(img, 10, 5));
    EXPECT_TRUE(Near(PixelAt(img, 10, 60), {0, 0, 0, 255})) << "bottom row: " << Show(PixelAt(img, 10, 60));
}

// Scene data is left-handed: +x must show on the right of a camera looking along +z.
TEST_F(RendererTest, PositiveXIsOnTheRightAndUpIsUp) {
    const MeshHandle box = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    frame_.meshes.push_back(Unlit(box, {0, 1, 0, 1}, glm::translate(Mat4(1.0f), Vec3(2, 0, 10))));
    frame_.meshes.push_back(Unlit(box, {0, 0, 1, 1}, glm::translate(Mat4(1.0f), Vec3(0, 2, 10))));
    const Image img = Draw();
    // Two units at depth 10 come out about 12 pixels from the centre. The image's rows run
    // downward, so the box above the centre is looked up at row 32 - 12 = 20.
    EXPECT_TRUE(Near(PixelAt(img, 32 + 12, 32), {0, 255, 0, 255})) << "right of centre: " << Show(PixelAt(img, 44, 32));
    EXPECT_TRUE(Near(PixelAt(img, 32 - 12, 32), {0, 0, 0, 255})) << "left of centre: " << Show(PixelAt(img, 20, 32));
    EXPECT_TRUE(Near(PixelAt(img, 32, 32 - 12), {0, 0, 255, 255})) << "above centre: " << Show(PixelAt(img, 32, 20));
}

TEST_F(RendererTest, BackFacesAreCulledAndMirroredModelsStayVisible) {
    const MeshHandle quad = renderer_->CreateMesh(MakeQuad({4, 4}));
    struct Case {
        const char* what;
        Mat4 model;
        bool visible;
    };
    const Mat4 ahead = glm::translate(Mat4(1.0f), Vec3(0, 0, 5));
    // Scaling x by -1 reverses the winding of the triangles on screen. Culling has to allow for
    // that, or a mirrored model would vanish while its front still faces the camera; the half turn
    // keeps the winding and really does show the back.
    const Case cases[] = {
        {"facing the camera", ahead, true},
        {"turned away", glm::rotate(ahead, glm::radians(180.0f), Vec3(0, 1, 0)), false},
        {"mirrored in x", glm::scale(ahead, Vec3(-1, 1, 1)), true},
    };
    for (const Case& c : cases) {
        frame_.meshes = {Unlit(quad, {1, 1, 1, 1}, c.model)};
        const Image img = Draw();
        const bool lit = PixelAt(img, 32, 32).r > 128;
        EXPECT_EQ(lit, c.visible) << c.what;
    }
}

TEST_F(RendererTest, LinearFogByDepthSparesUnlitMeshes) {
    const MeshHandle quad = renderer_->CreateMesh(MakeQuad({100, 100}));
    // Fog runs from depth 10 to 30: at 5 there is none, at 20 it is (20 - 10) / (30 - 10) = 0.5,
    // which mixes red and blue to 128 each, and at 40 it is complete.
    frame_.fog = {true, {0, 0, 1}, 10.0f, 30.0f};
    // Full light on the quad's front and no ambient: lit red stays red before the fog.
    frame_.light.direction = {0, 0, 1};
    frame_.light.ambient = Vec3(0.0f);
    struct Case {
        float distance;
        bool unlit;  // a sky or a lamp keeps its own colour
        Rgba expected;
    };
    const Case cases[] = {{5.0f, false, {255, 0, 0, 255}},
                          {20.0f, false, {128, 0, 128, 255}},
                          {40.0f, false, {0, 0, 255, 255}},
                          {40.0f, true, {255, 0, 0, 255}}};
    for (const Case& c : cases) {
        MeshDraw d = Unlit(quad, {1, 0, 0, 1}, glm::translate(Mat4(1.0f), Vec3(0, 0, c.distance)));
        // Overrides the flag set by the helper, so that the last two cases differ only in being
        // lit or unlit at the same depth.
        d.material.unlit = c.unlit;
        frame_.meshes = {d};
        const Rgba centre = PixelAt(Draw(), 32, 32);
        EXPECT_TRUE(Near(centre, c.expected, 4)) << "distance " << c.distance << ": " << Show(centre);
    }
}

TEST_F(RendererTest, DrawsWhollyOutsideTheViewAreDropped) {
    const MeshHandle box = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    struct Case {
        const char* what;
        Vec3 at;
        float xBend;  // bends the world when not 0
        int drawn;
        // Cases that give no size use the box unscaled; only the long thin ones set it.
        Vec3 size{1.0f};
    };
    // A bend of -1 moves a point at depth 10 by 100 to the left.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.0f, 1},
        {"behind the camera", {0, 0, -10}, 0.0f, 0},
        {"far to the side", {100, 0, 10}, 0.0f, 0},
        {"far to the side of a world bent toward it", {100, 0, 10}, -1.0f, 1},
        {"far to the side of a world bent a little", {100, 0, 10}, -0.01f, 0},
        {"behind the camera of a bent world", {0, 0, -10}, -1.0f, 0},
        {"straddling the near plane", {0, 0, 0.5f}, 0.0f, 1},
        {"long and thin beside the camera, a sphere round it in view", {12, 0, -25}, 0.0f, 0, {1, 1, 60}},
        {"long and thin reaching into the view", {1, 0, -25}, 0.0f, 1, {1, 1, 60}},
    };
    for (const Case& c : cases) {
        // The scale applies before the translation, so a size stretches the box about its own
        // origin and leaves `at` as its place in the world.
        frame_.meshes = {Unlit(box, {1, 1, 1, 1}, glm::scale(glm::translate(Mat4(1.0f), c.at), c.size))};
        // The sideways shift is the bend times depth squared. At depth 10, -1 brings x = 100 to
        // 100 - 100 = 0, the middle of the view, while -0.01 only brings it to 99, still far
        // outside.
        frame_.bend = {c.xBend != 0.0f, c.xBend, 0.0f, 0.0f, 0.0f};
        const Image img = Draw();
        EXPECT_EQ(stats_.drawCalls, c.drawn) << c.what;
        // The count alone shows that the draw was kept. The pixel shows that the drawing bends the
        // box just as the visibility test assumed.
        if (c.drawn && c.xBend != 0.0f) {
            EXPECT_GT(PixelAt(img, 32, 32).r, 200) << c.what << ": drawn but not bent into the centre";
        }
    }
}

// The bend moves a mesh and a particle at the same place by the same amount,
// so particles never detach from what they sit on; off, both stay put.
TEST_F(RendererTest, WorldBendMovesMeshesAndParticlesAlike) {
    const MeshHandle box = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    struct Case {
        bool enabled;
        int column;  // where both land
    };
    // 0.02 x 10^2 = 2 units sideways at depth 10, about 12 pixels.
    for (const Case c : {Case{false, 32}, Case{true, 44}}) {
        frame_.bend = {c.enabled, 0.02f, 0.0f, 0.0f, 0.0f};
        frame_.meshes = {Unlit(box, {1, 0, 0, 1}, glm::translate(Mat4(1.0f), Vec3(0, 0, 10)))};
        frame_.particles = {ParticleBatch{{}, false, {Particle{Vec3(0, 2, 10), 1.0f, Vec4(0, 1, 0, 1)}}}};
        const Image img = Draw();
        const Rgba mesh = PixelAt(img, c.column, 32);
        // The particle sits two units above the mesh at the same depth, so it is looked for 12
        // rows higher in the same column.
        const Rgba particle = PixelAt(img, c.column, 32 - 12);
        EXPECT_GT(mesh.r, 200) << "bend " << c.enabled << ": mesh " << Show(mesh);
        EXPECT_GT(particle.g, 64) << "bend " << c.enabled << ": particle " << Show(particle);
        // Probes six pixels past the place the other case would use, on the side away from the
        // expected column: 32 - 6 = 26 with the bend on, 44 + 6 = 50 with it off. Light there
        // would mean a mesh or particle drawn in the wrong place.
        const int other = c.enabled ? 32 - 6 : 44 + 6;
        EXPECT_LT(PixelAt(img, other, 32).r, 50) << "bend " << c.enabled << ": mesh also at column " << other;
        EXPECT_LT(PixelAt(img, other, 32 - 12).g, 30) << "bend " << c.enabled << ": particle also at " << other;
    }
}

TEST_F(RendererTest, LightFacesBrightShadowSideAmbient) {
    const MeshHandle quad = renderer_->CreateMesh(MakeQuad({100, 100}));
    MeshDraw d = Unlit(quad, {1, 1, 1, 1}, glm::translate(Mat4(1.0f), Vec3(0, 0, 5)));
    d.material.unlit = false;
    frame_.meshes = {d};
    frame_.light.ambient = Vec3(0.2f);
    frame_.light.direction = {0, 0, 1};  // travelling away from the camera: hits the quad's front
    EXPECT_NEAR(PixelAt(Draw(), 32, 32).r, 255, 2);
    frame_.light.direction = {0, 0, -1};
    // Light from behind adds nothing, which leaves the ambient share: 0.2 * 255 = 51.
    EXPECT_NEAR(PixelAt(Draw(), 32, 32).r, 51, 2);
}

TEST_F(RendererTest, GlyphAtlasSubImageUpdateLandsWhereAsked) {
    // Sixteen bytes are a full 4x4 image at one byte per texel.
    const std::vector<std::uint8_t> empty(16, 0);
    const TextureHandle atlas = renderer_->CreateTexture(4, 4, TextureFormat::R8, empty, false);
    const std::vector<std::uint8_t> ink(4, 255);
    // Texel rows count from the top, so x = 2, y = 0 is the top-right quarter. Stretched over 64
    // pixels, each texel is 16 wide and the patch covers columns 32 to 63 of rows 0 to 31, with
    // (48, 16) in its middle. The other probes fall in the same place of the quarters that must
    // stay empty.
    renderer_->UpdateTexture(atlas, 2, 0, 2, 2, ink);  // top-right 2x2
    frame_.overlay.AddQuad(atlas, {0, 0, 64, 64}, Vec4(1, 1, 0, 1));
    const Image img = Draw();
    EXPECT_TRUE(Near(PixelAt(img, 48, 16), {255, 255, 0, 255})) << "top-right: " << Show(PixelAt(img, 48, 16));
    EXPECT_TRUE(Near(PixelAt(img, 16, 16), {0, 0, 0, 255})) << "top-left: " << Show(PixelAt(img, 16, 16));
    EXPECT_TRUE(Near(PixelAt(img, 48, 48), {0, 0, 0, 255})) << "bottom-right: " << Show(PixelAt(img, 48, 48));
    // From 3, a width of 2 would end at 5, past the atlas edge at 4; the update must be refused,
    // not cut down.
    EXPECT_THROW(renderer_->UpdateTexture(atlas, 3, 3, 2, 2, ink), std::invalid_argument);
}

TEST_F(RendererTest, StaleHandlesAreRefused) {
    const MeshHandle first = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    renderer_->DestroyMesh(first);
    const MeshHandle second = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    // Both handles carry the same index, so the index alone cannot tell them apart. The checks
    // below show that the old handle is still told from the new one.
    EXPECT_EQ(second.index, first.index) << "the slot is reused";
    EXPECT_FALSE(renderer_->IsValid(first));
    EXPECT_TRUE(renderer_->IsValid(second));
    frame_.meshes = {Unlit(first, {1, 1, 1, 1}, glm::translate(Mat4(1.0f), Vec3(0, 0, 5)))};
    Draw();
    EXPECT_EQ(stats_.meshesDrawn, 0) << "a stale handle must not draw the slot's new mesh";

    // The texture handle has to be fetched while the target still exists; it is kept to see that
    // it goes stale together with the target.
    const TextureHandle colour = renderer_->TargetTexture(target_);
    renderer_->DestroyRenderTarget(target_);
    EXPECT_FALSE(renderer_->IsValid(colour)) << "a target's texture goes with it";
    EXPECT_FALSE(renderer_->ReadPixels(target_).has_value());
    // One vertex with the indices 0, 0, 1: index 1 points past the vertex list, so the mesh must
    // be rejected on creation.
    EXPECT_THROW(renderer_->CreateMesh(MeshData{{{0, 0, 0}}, {}, {}, {}, {0, 0, 1}}), std::invalid_argument);
}

TEST_F(RendererTest, CountsDrawCallsOfInstancedMeshesOverlayRunsAndParticles) {
    const MeshHandle box = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    const MeshHandle quad = renderer_->CreateMesh(MakeQuad({1, 1}));
    for (int i = 0; i < 3; ++i)
        frame_.meshes.push_back(Unlit(box, Vec4(1), glm::translate(Mat4(1.0f), Vec3(i, 0, 8))));
    frame_.meshes.push_back(Unlit(quad, Vec4(1), glm::translate(Mat4(1.0f), Vec3(-1, 0, 8))));
    const std::vector<std::uint8_t> px(4, 255);
    const TextureHandle a = renderer_->CreateTexture(1, 1, TextureFormat::Rgba8, px);
    // A single-channel 1x1 texture takes exactly one byte, hence the first byte of the four.
    const TextureHandle b = renderer_->CreateTexture(1, 1, TextureFormat::R8, std::span(px).first(1));
    // Quads 0 to 9 use a, 10 to 19 use b and 20 uses a again. That makes three runs, because the
    // last quad may not join the first run without changing the drawing order.
    for (int i = 0; i < 21; ++i) frame_.overlay.AddQuad(i < 10 || i == 20 ? a : b, {float(i), 0, 2, 2}, Vec4(1));
    frame_.particles.push_back({{}, false, {Particle{{0, 0, 5}, 1, Vec4(1)}}});
    Draw();
    EXPECT_EQ(stats_.meshesDrawn, 4);
    EXPECT_EQ(stats_.overlayBatches, 3) << "one call per run of one texture";
    // Two calls for the meshes, as the three boxes share one and the quad needs its own, then
    // three overlay runs and one particle batch.
    EXPECT_EQ(stats_.drawCalls, 2 + 3 + 1);
}

// Draws sharing a call each keep their own place and colour, however many
// calls a mesh needs.
TEST_F(RendererTest, InstancedDrawsKeepTheirOwnPlaceAndColour) {
    const MeshHandle box = renderer_->CreateMesh(MakeBox({1, 1, 1}));
    struct Case {
        int copies;  // all but the last stacked at the centre, nearest red
        int calls;
    };
    // Two copies fit in one call and seventy need two, so the second case covers a draw whose
    // instance data does not belong to the first call.
    for (const Case c : {Case{2, 1}, Case{70, 2}}) {
        frame_.meshes.clear();
        // Makes all copies but one. With 70 copies the last of the stack lies at 8 + 0.1 * 68 =
        // 14.8, still nearer than the green box at 20.
        for (int i = 0; i + 1 < c.copies; ++i) {
            const Vec4 colour = i == 0 ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 1, 1);
            frame_.meshes.push_back(Unlit(box, colour, glm::translate(Mat4(1.0f), Vec3(0, 0, 8.0f + 0.1f * float(i)))));
        }
        // The farthest goes out last, in the last call.
        frame_.meshes.push_back(Unlit(box, {0, 1, 0, 1}, glm::translate(Mat4(1.0f), Vec3(4, 0, 20))));
        const Image img = Draw();
        EXPECT_EQ(stats_.drawCalls, c.calls) << c.copies << " copies";
        EXPECT_EQ(stats_.meshesDrawn, c.copies);
        EXPECT_TRUE(Near(PixelAt(img, 32, 32), {255, 0, 0, 255})) << c.copies << " copies, nearest: " << Show(PixelAt(img, 32, 32));
        // Four units sideways at depth 20 is the same slope as two at depth 10, so the box shows
        // about 12 pixels right of centre. If the second call read its instances from the start of
        // the first call's data, green would be missing here.
        EXPECT_TRUE(Near(PixelAt(img, 43, 32), {0, 255, 0, 255})) << c.copies << " copies, last: " << Show(PixelAt(img, 43, 32));
    }
}

// A draw's far mesh stands in beyond its distance; copies of one mesh near
// and far go out as two calls, each with the right mesh.
TEST_F(RendererTest, AFarMeshStandsInBeyondItsDistance) {
    const MeshHandle box = renderer_->CreateMesh(MakeBox({1, 1, 1}));    // 12 triangles
    const MeshHandle quad = renderer_->CreateMesh(MakeQuad({1, 1}));     // 2 triangles
    struct Case {
        const char* what;
        std::vector<float> depths;
        bool withFar;
        int calls, triangles;
    };
    // With the limit at 20, a depth of 10 keeps the box and 30 or 40 takes the quad. The mixed
    // case is 12 + 2 * 2 = 16 triangles in two calls, as the two far copies share one.
    const Case cases[] = {
        {"near", {10}, true, 1, 12},
        {"far", {30}, true, 1, 2},
        {"far without a far mesh", {30}, false, 1, 12},
        {"one near, two far", {10, 30, 40}, true, 2, 12 + 2 * 2},
    };
    for (const Case& c : cases) {
        frame_.meshes.clear();
        for (const float z : c.depths) {
            MeshDraw d = Unlit(box, Vec4(1), glm::translate(Mat4(1.0f), Vec3(0, 0, z)));
            if (c.withFar) d.farMesh = quad;
            // Set even when there is no far mesh: distance alone must not make the draw vanish or
            // change.
            d.farFrom = 20.0f;
            frame_.meshes.push_back(d);
        }
        Draw();
        EXPECT_EQ(stats_.drawCalls, c.calls) << c.what;
        EXPECT_EQ(stats_.triangles, c.triangles) << c.what;
    }
}

TEST_F(RendererTest, WindowFrameIsLetterboxedWithBlackBars) {
    // An empty target handle sends the frame to the window instead of a texture.
    frame_.target = {};
    frame_.clearColour = {1, 1, 1, 1};
    const PixelSize wide{480, 400};  // the drawable as a landscape window would report it
    renderer_->Render(frame_, wide);
    const Image shot = renderer_->ReadScreen();
    // A height of 400 allows a width of 400 * 480 / 800 = 240, leaving bars of 120 on each side.
    // ReadScreen returns only the viewport, so its first pixel is already white.
    EXPECT_EQ(shot.width, LetterboxViewport(wide).width);
    EXPECT_EQ(shot.height, 400);
    EXPECT_TRUE(Near(PixelAt(shot, 0, 0), {255, 255, 255, 255}));
    std::vector<std::uint8_t> bar(4);
    // Reads the window directly, since ReadScreen leaves the bars out. GL counts from the bottom
    // left, and (5, 5) lies well inside the left bar, so a white pixel would mean that the clear
    // had spilled over it.
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar.data());
    EXPECT_TRUE(Near({bar[0], bar[1], bar[2], 255}, {0, 0, 0, 255})) << "the bar left of the viewport";
}

}  // namespace
}  // namespace lw
