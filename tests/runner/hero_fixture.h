// A hero of template "001" standing on a long flat bed in its own world and
// physics, with obstacles placed by hand and a run lifecycle of its own;
// frames are stepped at the game's fixed 60 per second.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_template.h"
#include "game/track/barrier.h"
#include "game/track/track_layers.h"

namespace lw::test {

inline std::filesystem::path ContentDir() {
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : ".") / "content";
}

// Moves its object toward the hero the way the track moves its chunks.
class Conveyor : public Behaviour {
public:
    explicit Conveyor(float speed) : speed_(speed) {}
    void Update() override {
        Vec3 p = Object().Position();
        p.z -= speed_ * GetWorld().GetClock().DeltaTime();
        Object().SetPosition(p);
    }

private:
    float speed_;
};

struct ObstacleSpec {
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool supportSkis = false;
    bool neverDestroy = false;
};

class HeroTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        ResetModules();
        Modules::gameGuide = "NO";
        SetupGameLayers(physics_.Layers());
        // The library is global and refuses a second copy of a clip.
        if (!SharedAnimations().Clip("hero_run")) {
            ASSERT_EQ(SharedAnimations().LoadFolder(ContentDir() / "anim"), std::vector<std::string>{});
        }
        Box("Bed", Vec3(0.0f, -0.5f, 100.0f), Vec3(40.0f, 1.0f, 400.0f), kLayerTerrain);
        hero_ = &CreateHero(world_, ContentDir(), "001", &lifecycle_);
        world_.Step(kFrame);
        Modules::statusGame = StatusGame::play;
        hero_->ReStart();
        Frames(30);
    }

    void TearDown() override { ResetModules(); }

    void Frames(int count, double frame = kFrame) {
        for (int i = 0; i < count; ++i) world_.Step(frame);
    }

    GameObject& Box(const std::string& name, const Vec3& centre, const Vec3& size, int layer) {
        GameObject& o = world_.Create(name);
        o.layer = layer;
        o.SetPosition(centre);
        o.AddBehaviour<BoxCollider>(size, Vec3(0.0f), false);
        return o;
    }

    // An obstacle centred at x and depth z whose underside is at `bottom`.
    GameObject& Obstacle(float x, float z, const Vec3& size, const ObstacleSpec& spec = {}, float bottom = 0.0f) {
        GameObject& o = Box("Obstacle", Vec3(x, bottom + size.y * 0.5f, z), size, kLayerBarrier);
        auto& info = o.AddBehaviour<BarrierInformation>();
        info.typeBarrier = spec.typeBarrier;
        info.typeFalling = spec.typeFalling;
        info.isWallLeft = spec.isWallLeft;
        info.isWallRight = spec.isWallRight;
        info.supportSkis = spec.supportSkis;
        info.neverDestroy = spec.neverDestroy;
        return o;
    }

    // Steps until `done` holds or `limit` frames have passed; the frames used.
    template <class Done>
    int FramesUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            world_.Step(kFrame);
            if (done()) return i;
        }
        return -1;
    }

    Vec3 HeroPosition() const { return hero_->Object().Position(); }

    World world_{7};
    ScenePhysics physics_{world_};
    // The run the hero hands its save-me offer, game over and widgets to.
    RunLifecycle lifecycle_;
    HeroController* hero_ = nullptr;
};

}  // namespace lw::test
