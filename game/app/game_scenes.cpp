// Scene assembly. Each subsystem builds its own part; this file only says
// which parts make up which scene, in order.
#include "game/app/game_scenes.h"

#include <memory>

#include "engine/graphics/scene_graphics.h"
#include "game/app/free_packages.h"
#include "game/app/game_links.h"
#include "game/core/call_notifications.h"
#include "game/core/feedback_builder.h"
#include "game/core/loading_scene.h"
#include "game/core/main_page_builder.h"
#include "game/core/purchaser.h"
#include "game/core/share_dialogs.h"
#include "game/core/modules.h"
#include "game/app/run_glue.h"
#include "game/cosmetic/cosmetic_templates.h"
#include "game/language/settings_scene.h"
#include "game/runner/power_up_links.h"
#include "game/track/curved_controller.h"
#include "game/online/online_pages.h"
#include "game/progression/progression_pages.h"
#include "game/progression/missions_pages.h"
#include "game/track/goal_templates.h"
#include "game/online/room_pages.h"
#include "game/track/track_scene.h"

namespace lw {
namespace {

// Content read once at start, so a broken file stops the game before it opens.
struct SceneContent {
    // Filled by RegisterGameScenes and used by both scenes: the loading scene builds the pool from
    // it, the main scene the track.
    TrackContent track;
};
// Lives at namespace scope because the scene steps read it long after RegisterGameScenes has
// returned. A second call replaces it.
std::unique_ptr<SceneContent> content;

// Returns the camera for the track and power-ups to use. The light is not returned: the main scene
// finds it again by the name "Lighting", so the two spellings must agree.
GameObject& BuildCameraAndLight(World& world, FieldRegistry& fields) {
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
    AddWorldBending(lighting.Object(), fields);
    return camera;
}

}  // namespace

// Prepares the shared content, then registers two recipes; nothing in a scene is built until the
// world runs its steps. The steps keep references to `game` and `runtime`, so both must outlive
// the registrations.
void RegisterGameScenes(GameContext& game, Runtime& runtime) {
    RegisterCosmeticTemplateTypes();
    content = std::make_unique<SceneContent>();
    // A loading error surfaces here, during boot, instead of when a scene opens.
    content->track = LoadTrackContent(game.content / "track");
    World& world = runtime.GetWorld();
    PrepareFeedback(game);
    RegisterLoadingFields(runtime.Fields(), world);
    world.RegisterScene(kLoadingScene, [&game] {
        return SceneSteps{[&game] {
            ConnectLanguagePorts(OpenScenePorts(game.world));
            // The pool outlives this scene, so the main scene opens on a laid track.
            const ObjectRef pool = BuildTrackPool(game.world, content->track).ObjectRefOf();
            // Looks the pool up afresh on each call and gives null once the object no longer
            // exists.
            const auto kept = [pool] { return pool ? pool->GetBehaviour<CreatePoolTerrains>() : nullptr; };
            BuildLoadingScene(game, {pool,
                                     [kept] {
                                         if (CreatePoolTerrains* p = kept()) p->CallStart();
                                     },
                                     [kept] {
                                         const CreatePoolTerrains* p = kept();
                                         // A missing pool counts as fully loaded (1.0), so
                                         // progress does not stay short of the end waiting for it.
                                         return p ? p->GetPercent() : 1.0f;
                                     }});
        }};
    });
    world.RegisterScene("Main", [&world, &runtime, &game] {
        return SceneSteps{[&world, &runtime, &game] {
            // The same ports object is passed to the run, power-up, online, progression, missions
            // and room builders below, so it is opened and given its language callbacks first.
            ScenePorts& ports = OpenScenePorts(world);
            ConnectLanguagePorts(ports);
            BuildBootObjects(game);
            // The camera comes before the track, which takes it as an argument.
            GameObject& camera = BuildCameraAndLight(world, runtime.Fields());
            const TrackParts track = BuildTrack(world, content->track, camera);
            BuildGoalTemplates(world);
            RegisterTrackFields(runtime.Fields(), camera.Ref());
            PageMainGame& page = BuildMainPage(game);
            // Dereferences Modules::containMainGame unchecked, so this has to stay after
            // BuildMainPage.
            AutoScaleMenuLabels(*Modules::containMainGame.Get());
            RegisterLanguageFields(runtime.Fields(), game.ui.Root());
            // Needs the page, track and camera from the steps above, and a "Lighting" object,
            // whose lookup is not checked either.
            ConnectRun(game, page, track, camera, *world.Find("Lighting"), ports);
            RegisterMainPageFields(runtime.Fields(), page);
            ports.createEffectAvatar = [&page](const std::string& label) { page.CreateEffectAvatar(label); };
            BuildFeedback(game, page);
            // Quitting is passed in as a callback, so the dialogs need no Runtime of their own.
            BuildSettingsDialogs(game, page, [&runtime] { runtime.RequestQuit(); });
            BuildShareDialogs(game, page);
            world.Create("CallNotifications").AddBehaviour<CallNotifications>(game.platform);
            // The handler sits in the runtime, not in the scene, so it keeps a reference to the
            // page object instead of capturing the page itself. Opening the scene again replaces
            // it.
            runtime.onFocusLost = [pageObject = page.ObjectRefOf()] { PauseOnFocusLoss(pageObject); };
            ConnectPowerUps(world, game.content, &camera, runtime.Fields(), ports);
            BuildOnlinePages(game, runtime, ports);
            RegisterOnlineFields(runtime.Fields());
            BuildProgressionPages(game, ports);
            // Without Modules::containShopItem this call returns early and the free buttons stay
            // hidden, so the shop must be in place by now.
            ConnectFreePackages(game, world.Create("Purchaser").AddBehaviour<Purchaser>(game.platform));
            RegisterProgressionFields(runtime.Fields());
            BuildMissionsPages(game, runtime.Http(), page, ports);
            BuildRoomPages(game, runtime, page, ports);
            RegisterRoomFields(runtime.Fields());
        }};
    });
}

}  // namespace lw
