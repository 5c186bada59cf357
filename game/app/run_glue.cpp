// The glue is kept per scene build: the hero's view of the scene lives as
// long as the scene that made it.
#include "game/app/run_glue.h"

#include "game/core/main_page_links.h"
#include "game/core/modules.h"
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
#include "game/track/track_hooks.h"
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

struct RunGlue {
    GameContext* game = nullptr;
    TrackParts track;
    std::unique_ptr<GameHeroScene> heroScene;
    ObjectRef policeCar;
    Vec3 chaserTarget{0.0f};
    bool charactersPending = false;  // asked for before the track was laid
};
std::unique_ptr<RunGlue> glue;

void CreateCharacters() {
    World& world = World::Current();
    // Characters stand on the track: until the pool is filled, wait for it.
    if (!glue->track.pool->Done()) {
        glue->charactersPending = true;
        return;
    }
    const Vec3 ground(0.0f, M::pointHeroTerrain, 0.0f);
    if (GameObject* old = M::mainCharacter.Get()) world.DestroyImmediate(old);
    HeroController& hero = CreateHero(world, glue->game->content, M::codeHeroUse, glue->heroScene.get());
    // A stored choice without a template falls back to the first character.
    // It lives in the main-game container, so a page that hides the menu (and
    // the track with it) hides the character too instead of letting it fall.
    hero.Object().SetParent(M::containMainGame.Get());
    hero.Object().SetPosition(ground + Vec3(0.0f, 0.3f, 0.0f));
    hero.CallAniMenu("hero_idle", 1.0f, true);
    if (glue->game->options.autoplay) hero.Object().AddBehaviour<AutoPlayer>().trackSpeedFactor =
        glue->track.terrain->numEditSpeed;

    if (EnemyController* old = FindChaser(world)) world.DestroyImmediate(&old->Object());
    EnemyController& chaser = CreateChaser(world, glue->game->content, kChaserMenuPoint + ground, M::containMainGame.Get(),
                                           1u << kLayerTerrain);
    chaser.CallAniMenu(chaser.aniIdleStart, 1.0f);

    if (GameObject* car = glue->policeCar.Get()) world.DestroyImmediate(car);
    const auto& shown = glue->track.terrain->listShowTerrain;
    GameObject* firstChunk = shown.empty() ? nullptr : shown.front().Get();
    glue->policeCar = CreatePoliceCar(world, glue->game->content, kPoliceCarPoint + ground, firstChunk).Ref();
}

float SetupCharacterStart() {
    HeroController* hero = Hero();
    if (!hero) return 1.0f;
    const float length = hero->CallAniMenu("hero_oh_no", 1.0f, false);
    if (EnemyController* chaser = FindChaser(World::Current())) {
        chaser->CallAniMenu(chaser->aniRun, 1.0f);
        const Vec3 at = chaser->Object().Position();
        glue->chaserTarget = {chaser->pointX, at.y, chaser->pointZNear};
    }
    if (GameObject* car = glue->policeCar.Get()) car->SetActive(false);
    return length > 0.0f ? length : 1.0f;
}

void StepCharacterIntro(float dt) {
    EnemyController* chaser = FindChaser(World::Current());
    if (!chaser) return;
    GameObject& o = chaser->Object();
    const Vec3 to = glue->chaserTarget - o.Position();
    const float step = kChaserIntroSpeed * dt;
    o.SetPosition(glm::length(to) <= step ? glue->chaserTarget : o.Position() + glm::normalize(to) * step);
}

void SetupCharacterPlay() {
    if (HeroController* hero = Hero()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* chaser = FindChaser(World::Current())) chaser->ReStart(false);
}

// Lays the track once the pool is filled (the loading scene fills it first;
// a run that starts at the main scene fills it here), then the characters.
class TrackStarter : public Behaviour {
public:
    void Update() override {
        if (!glue->track.pool->Done()) return;
        SetEnabled(false);
        if (!glue->charactersPending) return;
        glue->charactersPending = false;
        glue->track.terrain->ResetTerrain();
        CreateCharacters();
    }
};

void ResetTrack() {
    if (glue->track.pool->Done()) glue->track.terrain->ResetTerrain();
    World& world = World::Current();
    if (CameraController* camera = FindCameraController(world)) {
        camera->CallStart();
        if (auto* fog = camera->Object().GetBehaviour<ChangeHeightFog>()) {
            fog->ResetValue();
            fog->SetEnabled(false);
        }
    }
}

void ConnectHeroLinks() {
    MainPageLinks::heroMove = [](SwipeDirection direction, bool first) {
        HeroController* hero = Hero();
        if (!hero) return;
        switch (direction) {
            case SwipeDirection::left: hero->MoveLeft(first); break;
            case SwipeDirection::right: hero->MoveRight(first); break;
            case SwipeDirection::up: hero->MoveUp(first); break;
            case SwipeDirection::down: hero->MoveDown(first); break;
        }
    };
    MainPageLinks::heroUseSkis = [] {
        if (HeroController* hero = Hero()) hero->UseSkis();
    };
    MainPageLinks::createCharacters = CreateCharacters;
    MainPageLinks::setupCharacterStart = SetupCharacterStart;
    MainPageLinks::stepCharacterIntro = StepCharacterIntro;
    MainPageLinks::setupCharacterPlay = SetupCharacterPlay;
    MainPageLinks::resetTrack = ResetTrack;
    TrackHooks::heroGroundNear = [] {
        HeroController* hero = Hero();
        return hero ? hero->GetGroundNear() : 0.0f;
    };
}

}  // namespace

std::unique_ptr<PageRunScene> MakeRunScene(const TrackParts& track) { return std::make_unique<GameRunScene>(track); }

void ConnectRun(GameContext& game, PageMainGame& page, const TrackParts& track, GameObject& camera,
                GameObject& lighting) {
    glue = std::make_unique<RunGlue>();
    glue->game = &game;
    glue->track = track;
    glue->heroScene = std::make_unique<GameHeroScene>(page.Lifecycle(), page.Scene());
    AttachCameraController(camera, &lighting);
    camera.AddBehaviour<TrackStarter>();
    ConnectHeroLinks();
    RegisterHeroFields(game.runtime.Fields());
    RegisterChaserCameraFields(game.runtime.Fields(), game.runtime.GetWorld());
}

}  // namespace lw
