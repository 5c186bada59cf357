// The run's characters in the main scene and the ports that reach them.
#include "game/app/run_glue.h"

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/runner/autoplay.h"
#include "game/runner/camera_controller.h"
#include "game/runner/camera_rig.h"
#include "game/runner/change_height_fog.h"
#include "game/runner/character_catalogue.h"
#include "game/runner/chaser_fields.h"
#include "game/runner/chaser_template.h"
#include "game/runner/clear_around.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_display.h"
#include "game/runner/hero_fields.h"
#include "game/runner/hero_template.h"
#include "game/runner/power_up_models.h"
#include "game/track/high_items_controller.h"
#include "game/track/track_layers.h"

namespace lw {
namespace {

using M = Modules;

// Where the menu puts the chaser and the parked car, relative to the ground.
const Vec3 kChaserMenuPoint{-2.5f, 0.0f, -7.0f};
const Vec3 kPoliceCarPoint{-4.5f, 0.0f, -9.0f};
constexpr float kChaserIntroSpeed = 6.0f;  // units per second toward its run place
constexpr std::string_view kMenuBoard = "MenuSkis";
constexpr float kHeroIntroSpeed = 7.5f;

void MoveTowardsPoint(GameObject& o, const Vec3& target, float step) {
    const Vec3 to = target - o.Position();
    o.SetPosition(glm::length(to) <= step ? target : o.Position() + glm::normalize(to) * step);
}

HeroController* Hero() {
    GameObject* o = M::mainCharacter.Get();
    return o ? o->GetBehaviour<HeroController>() : nullptr;
}

// The run's characters and their intro, on the main camera: it goes with
// the scene, and so do the ports that call it. It also lays the track once
// the pool is filled (the loading scene fills it first; a run that starts at
// the main scene fills it here), then builds the characters asked for before.
class RunGlue : public Behaviour {
public:
    RunGlue(GameContext& game, const TrackParts& track, PageMainGame& page)
        : game_(game), track_(track), lifecycle_(page.Lifecycle()) {}

    void Awake() override {
        BindMethod("HideCarPolice", [this] {
            if (GameObject* car = policeCar_.Get()) car->SetActive(false);
        });
    }

    void Update() override {
        if (!track_.pool->Done()) return;
        SetEnabled(false);
        if (!charactersPending_) return;
        charactersPending_ = false;
        track_.terrain->ResetTerrain();
        CreateCharacters();
    }

    void CreateCharacters();
    float SetupCharacterStart();
    void StepCharacterIntro(float dt);
    void SetupCharacterPlay();
    void ResetTrack();
    GameObject& CreateCharacterDisplay(GameObject& parent, CharacterPose pose) {
        return CreateHeroDisplay(GetWorld(), game_.content, M::codeHeroUse, &parent, pose);
    }
    // The parked car stands on the first chunk, so it is shown only while that chunk is.
    bool CarShown() const {
        const GameObject* car = policeCar_.Get();
        return car && car->ActiveInHierarchy();
    }

private:
    GameContext& game_;
    TrackParts track_;
    RunLifecycle& lifecycle_;
    ObjectRef policeCar_;
    Vec3 heroTarget_{0.0f}, chaserTarget_{0.0f};
    bool charactersPending_ = false;  // asked for before the track was laid
};

void RunGlue::CreateCharacters() {
    World& world = GetWorld();
    // Characters stand on the track: until the pool is filled, wait for it.
    if (!track_.pool->Done()) {
        charactersPending_ = true;
        return;
    }
    const Vec3 ground(0.0f, M::pointHeroTerrain, 0.0f);
    if (GameObject* old = M::mainCharacter.Get()) world.DestroyImmediate(old);
    // A stored choice without a template falls back to the first character.
    M::codeHeroUse = CatalogueCharacterCode(game_.content, M::codeHeroUse);
    HeroController& hero = CreateHero(world, game_.content, M::codeHeroUse, &lifecycle_);
    MakeRoomForPowerUps(hero.Object(), hero.codeBody);
    // It lives in the main-game container, so a page that hides the menu (and
    // the track with it) hides the character too instead of letting it fall.
    hero.Object().SetParent(M::containMainGame.Get());
    hero.Object().SetPosition(ground + Vec3(0.0f, 0.3f, 0.0f));
    hero.AddClips();
    hero.CallAniMenu(hero.PickClip("aniIdleMenu"), 1.0f, true);
    // The chosen board stands on end at the character's side until the run starts.
    if (GameObject* board = AttachPowerUpModel(&hero.Object(), hero.codeBody, BoardTemplate(M::codeSkisUse).Get(),
                                               std::string(kMenuBoard))) {
        board->SetLocalPosition({0.72f, 0.86f, 0.0f});
        board->SetLocalRotation(QuatFromEuler({0.0f, 55.0f, 0.0f}) * QuatFromEuler({-90.0f, 0.0f, 0.0f}));
    }
    if (game_.options.autoplay) hero.Object().AddBehaviour<AutoPlayer>().trackSpeedFactor =
        track_.terrain->numEditSpeed;

    if (EnemyController* old = FindChaser(world)) world.DestroyImmediate(&old->Object());
    EnemyController& chaser = CreateChaser(world, game_.content, kChaserMenuPoint + ground, M::containMainGame.Get(),
                                           1u << kLayerTerrain);
    chaser.CallAniMenu(chaser.aniIdleStart, 1.0f);

    CancelInvoke("HideCarPolice");
    if (GameObject* car = policeCar_.Get()) world.DestroyImmediate(car);
    const auto& shown = track_.terrain->listShowTerrain;
    GameObject* firstChunk = shown.empty() ? nullptr : shown.front().Get();
    policeCar_ = CreatePoliceCar(world, game_.content, kPoliceCarPoint + ground, firstChunk).Ref();
}

float RunGlue::SetupCharacterStart() {
    HeroController* hero = Hero();
    if (!hero) return 1.0f;
    M::RemoveModelUseItem(&hero->Object(), kMenuBoard);
    // The character runs in from its show point to where it stood.
    GameObject& body = hero->Object();
    heroTarget_ = body.Position();
    if (const GameObject* from = hero->pointShowHero.empty() ? nullptr : body.FindChild(hero->pointShowHero)) {
        const Vec3 at = from->Position();
        body.SetPosition({at.x, M::pointHeroTerrain, at.z});
    }
    for (const std::string& path : hero->listObjectHide)
        if (GameObject* part = body.FindChild(path)) part->SetActive(false);
    const float length = hero->CallAniMenu("hero_oh_no", 1.0f, false);
    if (EnemyController* chaser = FindChaser(GetWorld())) {
        chaser->CallAniMenu(chaser->aniRun, 1.0f);
        const Vec3 at = chaser->Object().Position();
        chaserTarget_ = {chaser->pointX, at.y, chaser->pointZNear};
    }
    // The car stays in view while the chase starts, then goes.
    Invoke("HideCarPolice", 5.0);
    return length > 0.0f ? length : 1.0f;
}

void RunGlue::StepCharacterIntro(float dt) {
    if (HeroController* hero = Hero()) MoveTowardsPoint(hero->Object(), heroTarget_, kHeroIntroSpeed * dt);
    if (EnemyController* chaser = FindChaser(GetWorld()))
        MoveTowardsPoint(chaser->Object(), chaserTarget_, kChaserIntroSpeed * dt);
}

void RunGlue::SetupCharacterPlay() {
    if (HeroController* hero = Hero()) {
        hero->Object().SetPosition(heroTarget_);
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* chaser = FindChaser(World::Current())) chaser->ReStart(false);
}

void RunGlue::ResetTrack() {
    if (track_.pool->Done()) track_.terrain->ResetTerrain();
    if (CameraController* camera = FindCameraController(GetWorld())) {
        camera->CallStart();
        if (auto* fog = camera->Object().GetBehaviour<ChangeHeightFog>()) {
            fog->ResetValue();
            fog->SetEnabled(false);
        }
    }
}

void ConnectCharacterPorts(RunGlue& glue, const TrackParts& track, ScenePorts& ports) {
    ports.heroMove = [](SwipeDirection direction, bool first) {
        HeroController* hero = Hero();
        if (!hero) return;
        switch (direction) {
            case SwipeDirection::left: hero->MoveLeft(first); break;
            case SwipeDirection::right: hero->MoveRight(first); break;
            case SwipeDirection::up: hero->MoveUp(first); break;
            case SwipeDirection::down: hero->MoveDown(first); break;
        }
    };
    ports.heroUseSkis = [] {
        if (HeroController* hero = Hero()) hero->UseSkis();
    };
    ports.heroGroundNear = [] {
        HeroController* hero = Hero();
        return hero ? hero->GetGroundNear() : 0.0f;
    };
    ports.resetHeroItems = [] {
        if (HeroController* hero = Hero()) hero->ResetItemUse();
    };
    ports.restartHero = [] {
        if (HeroController* hero = Hero()) hero->ReStart();
    };
    ports.heroStopGame = [] {
        if (HeroController* hero = Hero()) hero->SetStopGame();
    };
    ports.restartChaser = [] {
        if (EnemyController* chaser = FindChaser(World::Current())) chaser->ReStart(false);
    };
    ports.clearAround = [](const Vec3& centre, float radius) { ClearAround(centre, radius); };
    ports.createCharacters = [&glue] { glue.CreateCharacters(); };
    ports.setupCharacterStart = [&glue] { return glue.SetupCharacterStart(); };
    ports.stepCharacterIntro = [&glue](float dt) { glue.StepCharacterIntro(dt); };
    ports.setupCharacterPlay = [&glue] { glue.SetupCharacterPlay(); };
    ports.createCharacterDisplay = [&glue](GameObject& parent, CharacterPose pose) {
        return &glue.CreateCharacterDisplay(parent, pose);
    };
    ports.poseCharacterDisplay = PoseHeroDisplay;
    ports.resetTrack = [&glue] { glue.ResetTrack(); };
    ports.resetHighItems = [highItems = track.highItems] {
        if (highItems) highItems->ResetAllItems();
    };
    ports.pointRunTerrain = [terrain = track.terrain]() -> std::optional<TrackResumePoint> {
        return terrain->GetPointRunTerrain();
    };
}

}  // namespace

void ConnectRun(GameContext& game, PageMainGame& page, const TrackParts& track, GameObject& camera,
                GameObject& lighting, ScenePorts& ports) {
    AttachCameraController(camera, &lighting);
    RunGlue& glue = camera.AddBehaviour<RunGlue>(game, track, page);
    ConnectCharacterPorts(glue, track, ports);
    game.fields.Add("intro.carShown", [&world = game.world] {
        const GameObject* camera = world.FindWithTag("MainCamera");
        const RunGlue* glue = camera ? camera->GetBehaviour<RunGlue>() : nullptr;
        return nlohmann::json(glue && glue->CarShown());
    });
    RegisterHeroFields(game.fields);
    RegisterChaserCameraFields(game.fields, game.world);
}

}  // namespace lw
