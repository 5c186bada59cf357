// The balloon flight's height fog and the characters' blob shadow.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/runner/change_height_fog.h"
#include "game/runner/hero_template.h"
#include "game/runner/shadow_fixed.h"

namespace lw::test {
namespace {

using M = Modules;

// Steps a world by hand to check two effects that follow the hero: fog that draws in as it climbs,
// and a shadow object kept on the ground beneath it. The tests set the hero's height and the
// shared status, step the world and read the result back. Status, main character and container are
// static Modules fields that outlast a test, so they are reset both before and after it.
class StageEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        RegisterRunnerPrefabTypes();
        hero_ = &world_.Create("Hero");
        M::mainCharacter = hero_->Ref();
    }
    void TearDown() override { ResetModules(); }

    // Declared before physics_, which is built from a reference to it, so the world is made first
    // and destroyed last.
    World world_{5};
    ScenePhysics physics_{world_};
    GameObject* hero_ = nullptr;
};

TEST_F(StageEffectsTest, FogClosesInAndTheBackdropFadesWithHeight) {
    GameObject& light = world_.Create("Lighting");
    auto& lighting = light.AddBehaviour<SceneLighting>();
    GameObject& backdrop = world_.Create("City");
    auto& city = backdrop.AddBehaviour<MeshRenderer>();
    auto& fog = world_.Create("Camera").AddBehaviour<ChangeHeightFog>();
    fog.lighting = light.Ref();
    fog.matBGFakeCity = backdrop.Ref();
    M::statusGame = StatusGame::flyScene;
    // The values run in a straight line up to height 50 and stay there: at 25, start is 70 - 35 =
    // 35, end is 130 - 50 = 65 and alpha is 0.5.
    const struct {
        float height, start, end, alpha;
    } cases[] = {{0, 70, 130, 1}, {25, 35, 65, 0.5f}, {50, 0, 30, 0}, {80, 0, 30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height);
        hero_->SetPosition(Vec3(0.0f, c.height, 0.0f));
        world_.Step(1.0 / 60.0);
        world_.Step(1.0 / 60.0);
        EXPECT_FLOAT_EQ(lighting.fog.start, c.start);
        EXPECT_FLOAT_EQ(lighting.fog.end, c.end);
        EXPECT_FLOAT_EQ(city.material.baseColour.a, c.alpha);
    }
    // Leaving flyScene must freeze the fog: at height 10 a running effect would set start to 70 -
    // 14 = 56, not leave the last case's 0.
    M::statusGame = StatusGame::play;
    hero_->SetPosition(Vec3(0.0f, 10.0f, 0.0f));
    world_.Step(0.1);
    EXPECT_FLOAT_EQ(lighting.fog.start, 0.0f) << "acts only in the flight";
    fog.ResetValue();
    EXPECT_FLOAT_EQ(lighting.fog.start, 70.0f);
    EXPECT_FLOAT_EQ(lighting.fog.end, 130.0f);
    EXPECT_EQ(city.material.baseColour, Vec4(1.0f));
}

TEST_F(StageEffectsTest, ShadowLiesOnTheGroundBelowAndHidesWithoutIt) {
    constexpr int kGround = 8;
    GameObject& ground = world_.Create("Ground");
    ground.layer = kGround;
    // The box is 1 thick, so its top face lies at y = 0 and the shadow is expected 0.1 above it.
    ground.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddBehaviour<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f), Vec3(0.0f), false);
    GameObject& container = world_.Create("ContainMainGame");
    M::containMainGame = container.Ref();
    auto& shadow = hero_->AddBehaviour<ShadowFixed>();
    shadow.fakeShadow = BlobShadowTemplate(1.0f);
    // A mask with one bit per layer; bit 8 matches the ground's layer.
    shadow.colliderAllow = 1u << kGround;
    M::statusGame = StatusGame::play;

    hero_->SetPosition(Vec3(1.0f, 3.0f, 2.0f));
    world_.Step(1.0 / 60.0);
    ASSERT_NE(shadow.Shadow(), nullptr);
    EXPECT_EQ(shadow.Shadow()->Parent(), &container);
    EXPECT_NEAR(shadow.Shadow()->Position().y, 0.1f, 1e-4f);
    EXPECT_NEAR(shadow.Shadow()->Position().x, 1.0f, 1e-4f);

    hero_->SetPosition(Vec3(1.0f, 60.0f, 2.0f));
    world_.Step(1.0 / 60.0);
    EXPECT_FALSE(shadow.Shadow()->ActiveSelf()) << "nothing within 50 below";
    hero_->SetPosition(Vec3(1.0f, 3.0f, 2.0f));
    world_.Step(1.0 / 60.0);
    EXPECT_TRUE(shadow.Shadow()->ActiveSelf());
    M::statusGame = StatusGame::bonusEffect;
    world_.Step(1.0 / 60.0);
    EXPECT_FALSE(shadow.Shadow()->ActiveSelf());

    const std::size_t objects = world_.ObjectCount();
    // The second removal finds no shadow and must do nothing. Asking for an active shadow must not
    // create one either, so the count falls by exactly one.
    shadow.RemoveShadow();
    shadow.RemoveShadow();
    shadow.SetActiveShadow(true);
    world_.Step(1.0 / 60.0);
    EXPECT_EQ(world_.ObjectCount(), objects - 1);
    M::statusGame = StatusGame::play;
    world_.Step(1.0 / 60.0);
    ASSERT_NE(shadow.Shadow(), nullptr) << "a new shadow at the next hit";

    // At height 60 a running effect would switch the shadow off, so an unchanged flag shows that
    // it did not run.
    container.SetActive(false);
    hero_->SetPosition(Vec3(1.0f, 60.0f, 2.0f));
    world_.Step(1.0 / 60.0);
    EXPECT_TRUE(shadow.Shadow()->ActiveSelf()) << "left alone while the page is hidden";
}

}  // namespace
}  // namespace lw::test
