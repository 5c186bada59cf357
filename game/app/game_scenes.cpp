// Scene assembly. Each subsystem builds its own part; this file only says
// which parts make up which scene, in order.
#include "game/app/game_scenes.h"

#include <memory>

#include "engine/graphics/scene_graphics.h"
#include "game/track/track_scene.h"

namespace lw {
namespace {

// Content read once at start, so a broken file stops the game before it opens.
struct SceneContent {
    TrackContent track;
};
std::unique_ptr<SceneContent> content;

GameObject& BuildCameraAndLight(World& world) {
    GameObject& camera = world.Create("MainCamera");
    camera.tag = "MainCamera";
    camera.SetLocalPosition({0.0f, 9.0f, -14.0f});
    camera.SetLocalEulerAngles({18.0f, 0.0f, 0.0f});
    camera.AddBehaviour<CameraView>();
    auto& lighting = world.Create("Lighting").AddBehaviour<SceneLighting>();
    lighting.fog.enabled = true;
    lighting.fog.colour = {0.62f, 0.8f, 0.95f};
    lighting.fog.start = 60.0f;
    lighting.fog.end = 180.0f;
    return camera;
}

// Lays the track at the stored resume point once the pool is filled.
class TrackStarter : public Behaviour {
public:
    explicit TrackStarter(TrackParts parts) : parts_(parts) {}
    void Update() override {
        if (!parts_.pool->Done()) return;
        parts_.terrain->ResetTerrain();
        SetEnabled(false);
    }

private:
    TrackParts parts_;
};

}  // namespace

void RegisterGameScenes(GameContext& game) {
    content = std::make_unique<SceneContent>();
    content->track = LoadTrackContent(game.content / "track");
    Runtime& runtime = game.runtime;
    World& world = runtime.GetWorld();
    world.RegisterScene("Main", [&world, &runtime] {
        return SceneSteps{[&world, &runtime] {
            GameObject& camera = BuildCameraAndLight(world);
            const TrackParts track = BuildTrack(world, content->track, camera);
            camera.AddBehaviour<TrackStarter>(track);
            RegisterTrackFields(runtime.Fields(), camera.Ref());
        }};
    });
}

}  // namespace lw
