// Gathering a frame from scene objects: what shows follows the objects from
// frame to frame as they are created, given new behaviours, hidden, shown
// and destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"

namespace lw {
namespace {

std::shared_ptr<const MeshData> Box() { return std::make_shared<const MeshData>(MakeBox({1, 1, 1})); }

// The tints of the meshes drawn, which tell the objects apart.
std::vector<float> Tints(const Frame& frame) {
    std::vector<float> out;
    for (const MeshDraw& d : frame.meshes) out.push_back(d.tint.r);
    return out;
}

TEST(SceneGraphicsTest, FrameFollowsObjectsAsTheyChange) {
    World world;
    SceneGraphics graphics(nullptr);
    Frame frame;
    const auto mesh = Box();
    const auto shown = [&](GameObject& o, float tint) { o.AddBehaviour<MeshRenderer>(mesh, Material{}).tint = Vec4(tint); };
    GameObject& a = world.Create("A");
    shown(a, 0.1f);
    GameObject& b = world.Create("B");
    GameObject& child = world.Create("Child", &b);
    shown(child, 0.2f);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(Tints(frame), (std::vector<float>{0.1f, 0.2f}));

    b.SetActive(false);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(Tints(frame), (std::vector<float>{0.1f})) << "under a hidden parent";
    b.SetActive(true);
    a.GetBehaviour<MeshRenderer>()->SetEnabled(false);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(Tints(frame), (std::vector<float>{0.2f})) << "a disabled renderer";
    a.GetBehaviour<MeshRenderer>()->SetEnabled(true);

    // A renderer added to an object that showed nothing shows from the next frame.
    shown(b, 0.3f);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(Tints(frame), (std::vector<float>{0.1f, 0.3f, 0.2f}));

    world.DestroyImmediate(&a);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(Tints(frame), (std::vector<float>{0.3f, 0.2f})) << "a destroyed object";
    // Its slot taken by a new object that shows something.
    GameObject& d = world.Create("D");
    shown(d, 0.4f);
    graphics.BuildFrame(world, frame);
    const std::vector<float> tints = Tints(frame);
    EXPECT_EQ(tints.size(), 3u);
    EXPECT_EQ(std::count(tints.begin(), tints.end(), 0.4f), 1);
}

TEST(SceneGraphicsTest, FirstCameraAndTheLightingSetTheView) {
    World world;
    SceneGraphics graphics(nullptr);
    Frame frame;
    GameObject& first = world.Create("Camera");
    first.SetLocalPosition({1, 2, 3});
    first.AddBehaviour<CameraView>().fieldOfView = 40.0f;
    world.Create("Other").AddBehaviour<CameraView>().fieldOfView = 80.0f;
    world.Create("Light").AddBehaviour<SceneLighting>().fog.enabled = true;
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(frame.camera.fieldOfView, 40.0f);
    EXPECT_EQ(frame.camera.position, Vec3(1, 2, 3));
    EXPECT_TRUE(frame.fog.enabled);
    first.SetActive(false);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(frame.camera.fieldOfView, 80.0f) << "a hidden camera gives way";
}


// Blended batches draw in the order their first emitters come in this frame;
// a batch kept from an earlier frame with nothing in it draws nothing.
TEST(SceneGraphicsTest, ParticleBatchesFollowThisFramesFirstEmitters) {
    World world;
    SceneGraphics graphics(nullptr);
    Frame frame;
    const auto emitter = [&](const char* name, bool additive) -> ParticleEmitter& {
        auto& e = world.Create(name).AddBehaviour<ParticleEmitter>();
        e.additive = additive;
        e.ratePerSecond = 600.0f;
        e.spread = Vec3(0.0f);
        return e;
    };
    ParticleEmitter& glowA = emitter("GlowA", true);
    ParticleEmitter& smoke = emitter("Smoke", false);
    ParticleEmitter& glowB = emitter("GlowB", true);
    world.Step(1.0 / 60.0);
    world.Step(1.0 / 60.0);
    // The blend mode and particle count of each batch that draws something.
    const auto drawn = [&frame] {
        std::vector<std::pair<bool, std::size_t>> out;
        for (const ParticleBatch& b : frame.particles)
            if (!b.particles.empty()) out.emplace_back(b.additive, b.particles.size());
        return out;
    };
    using Batches = std::vector<std::pair<bool, std::size_t>>;
    const std::size_t glows = glowA.LiveCount() + glowB.LiveCount();
    ASSERT_GT(glowA.LiveCount(), 0u);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(drawn(), (Batches{{true, glows}, {false, smoke.LiveCount()}}));

    glowA.Object().SetActive(false);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(drawn(), (Batches{{false, smoke.LiveCount()}, {true, glowB.LiveCount()}}))
        << "the smoke comes first now";

    smoke.Object().SetActive(false);
    glowB.Object().SetActive(false);
    graphics.BuildFrame(world, frame);
    EXPECT_EQ(drawn(), Batches{}) << "no emitter shows";
}

}  // namespace
}  // namespace lw
