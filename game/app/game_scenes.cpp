// Scene assembly. Each subsystem builds its own part; this file only says
// which parts make up which scene, in order.
#include "game/app/game_scenes.h"

#include "engine/graphics/scene_graphics.h"

namespace lw {
namespace {

void BuildCameraAndLight(World& world) {
    GameObject& camera = world.Create("MainCamera");
    camera.tag = "MainCamera";
    camera.SetLocalPosition({0.0f, 9.0f, -14.0f});
    camera.SetLocalEulerAngles({18.0f, 0.0f, 0.0f});
    camera.AddBehaviour<CameraView>();
    auto& lighting = world.Create("Lighting").AddBehaviour<SceneLighting>();
    lighting.fog.enabled = true;
    lighting.fog.colour = {0.62f, 0.8f, 0.95f};
    lighting.fog.start = 40.0f;
    lighting.fog.end = 160.0f;
}

}  // namespace

void RegisterGameScenes(GameContext& game) {
    World& world = game.runtime.GetWorld();
    world.RegisterScene("Main", [&world] {
        return SceneSteps{[&world] { BuildCameraAndLight(world); }};
    });
}

}  // namespace lw
