// The run's characters in the main scene and the ports that reach them.
#include "game/app/run_glue.h"

#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/language/all_languages.h"
#include "game/online/online_pages.h"
#include "game/runner/autoplay.h"
#include "game/runner/camera_controller.h"
#include "game/runner/camera_rig.h"
#include "game/runner/change_height_fog.h"
#include "game/runner/chaser_fields.h"
#include "game/runner/chaser_template.h"
#include "game/runner/clear_around.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_fields.h"
#include "game/runner/hero_template.h"
#include "game/runner/lifecycle_hero_scene.h"
#include "game/track/magnet_controller.h"
#include "game/track/track_layers.h"

namespace lw {
namespace {

using M = Modules;

// Where the menu puts the chaser and the parked car, relative to the ground.
const Vec3 kChaserMenuPoint{-2.5f, 0.0f, -7.0f};
const Vec3 kPoliceCarPoint{-4.5f, 0.0f, -9.0f};
constexpr float kChaserIntroSpeed = 6.0f;  // units per second toward its run place

HeroController* Hero() {
    GameObject* o = M::mainCharacter.Get();
    return o ? o->GetBehaviour<HeroController>() : nullptr;
}

class GameRunScene final : public PageRunScene {
public:
    explicit GameRunScene(const TrackParts& track) : track_(track) {}
    void LoadRivalList() override { lw::LoadRivalList(); }
    void ResetHighItems() override {
        if (track_.highItems) track_.highItems->ResetAllItems();
    }
    void ResetHeroItems() override {
        if (HeroController* hero = Hero()) hero->ResetItemUse();
    }
    void RestartHero() override {
        if (HeroController* hero = Hero()) hero->ReStart();
    }
    void RestartChaser() override {
        if (EnemyController* chaser = FindChaser(World::Current())) chaser->ReStart(false);
    }
    void ClearAround(const Vec3& centre, float radius) override { lw::ClearAround(centre, radius); }
    std::optional<TrackResumePoint> GetPointRunTerrain() override { return track_.terrain->GetPointRunTerrain(); }

private:
    TrackParts track_;
};

// The hero's calls out: the lifecycle and widgets, plus the camera and chaser.
class GameHeroScene final : public LifecycleHeroScene {
public:
    using LifecycleHeroScene::LifecycleHeroScene;
    void ResetTimeFollow() override {
        if (CameraController* c = FindCameraController(World::Current())) c->ResetTimeFollow();
    }
    void SetTimeFollow(float seconds) override {
        if (CameraController* c = FindCameraController(World::Current())) c->timeFollow = seconds;
    }
    void SetObjectFollow(GameObject* target) override {
        if (CameraController* c = FindCameraController(World::Current())) c->SetObjectFollow(target);
    }
    void SetChaserNearFarPoint(bool newPointX) override {
        if (EnemyController* chaser = FindChaser(World::Current())) chaser->SetNearFarPoint(newPointX);
    }
    std::string Localised(std::string_view key) override { return AllLanguages::Text(key); }
    bool DrawnByMagnet(const GameObject& coin) override {
        const auto* pull = coin.GetBehaviour<MoveToMagnet>();
        return pull && pull->Enabled();
    }
};

// The run's characters and their intro, on the main camera: it goes with
// the scene, and so do the ports that call it. It also lays the track once
// the pool is filled (the loading scene fills it first; a run that starts at
// the main scene fills it here), then builds the characters asked for before.
class RunGlue : public Behaviour {
public:
    RunGlue(GameContext& game, const TrackParts& track, PageMainGame& page)
        : game_(game), track_(track), heroScene_(page.Lifecycle(), page.Scene()) {}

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
    void ResetTrack();

private:
    GameContext& game_;
    TrackParts track_;
    GameHeroScene heroScene_;
    ObjectRef policeCar_;
    Vec3 chaserTarget_{0.0f};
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
    HeroController& hero = CreateHero(world, game_.content, M::codeHeroUse, &heroScene_);
    // A stored choice without a template falls back to the first character.
    hero.Object().SetPosition(ground + Vec3(0.0f, 0.3f, 0.0f));
    hero.CallAniMenu("hero_idle", 1.0f, true);
    if (game_.options.autoplay) hero.Object().AddBehaviour<AutoPlayer>().trackSpeedFactor =
        track_.terrain->numEditSpeed;

    if (EnemyController* old = FindChaser(world)) world.DestroyImmediate(&old->Object());
    EnemyController& chaser = CreateChaser(world, game_.content, kChaserMenuPoint + ground, M::containMainGame.Get(),
                                           1u << kLayerTerrain);
    chaser.CallAniMenu(chaser.aniIdleStart, 1.0f);

    if (GameObject* car = policeCar_.Get()) world.DestroyImmediate(car);
    const auto& shown = track_.terrain->listShowTerrain;
    GameObject* firstChunk = shown.empty() ? nullptr : shown.front().Get();
    policeCar_ = CreatePoliceCar(world, game_.content, kPoliceCarPoint + ground, firstChunk).Ref();
}

float RunGlue::SetupCharacterStart() {
    HeroController* hero = Hero();
    if (!hero) return 1.0f;
    const float length = hero->CallAniMenu("hero_oh_no", 1.0f, false);
    if (EnemyController* chaser = FindChaser(GetWorld())) {
        chaser->CallAniMenu(chaser->aniRun, 1.0f);
        const Vec3 at = chaser->Object().Position();
        chaserTarget_ = {chaser->pointX, at.y, chaser->pointZNear};
    }
    if (GameObject* car = policeCar_.Get()) car->SetActive(false);
    return length > 0.0f ? length : 1.0f;
}

void RunGlue::StepCharacterIntro(float dt) {
    EnemyController* chaser = FindChaser(GetWorld());
    if (!chaser) return;
    GameObject& o = chaser->Object();
    const Vec3 to = chaserTarget_ - o.Position();
    const float step = kChaserIntroSpeed * dt;
    o.SetPosition(glm::length(to) <= step ? chaserTarget_ : o.Position() + glm::normalize(to) * step);
}

void SetupCharacterPlay() {
    if (HeroController* hero = Hero()) {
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

void ConnectHeroPorts(RunGlue& glue, ScenePorts& ports) {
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
    ports.createCharacters = [&glue] { glue.CreateCharacters(); };
    ports.setupCharacterStart = [&glue] { return glue.SetupCharacterStart(); };
    ports.stepCharacterIntro = [&glue](float dt) { glue.StepCharacterIntro(dt); };
    ports.setupCharacterPlay = SetupCharacterPlay;
    ports.resetTrack = [&glue] { glue.ResetTrack(); };
}

}  // namespace

std::unique_ptr<PageRunScene> MakeRunScene(const TrackParts& track) { return std::make_unique<GameRunScene>(track); }

void ConnectRun(GameContext& game, PageMainGame& page, const TrackParts& track, GameObject& camera,
                GameObject& lighting, ScenePorts& ports) {
    AttachCameraController(camera, &lighting);
    ConnectHeroPorts(camera.AddBehaviour<RunGlue>(game, track, page), ports);
    RegisterHeroFields(game.runtime.Fields());
    RegisterChaserCameraFields(game.runtime.Fields(), game.runtime.GetWorld());
}

}  // namespace lw
