// The main page's run side: reset to the menu, tap to play, the intro and
// its end, and the per-frame step (pause, back key, intro, input, HUD).
#include "game/core/page_main_game.h"

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/game_context.h"
#include "game/core/main_page_links.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_run_scene.h"

namespace lw {
namespace {

using M = Modules;

void SetActive(const ObjectRef& ref, bool active) {
    if (GameObject* o = ref.Get()) o->SetActive(active);
}

bool IsActive(const ObjectRef& ref) {
    const GameObject* o = ref.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

PageMainGame::PageMainGame(std::unique_ptr<PageRunScene> scene)
    : scene_(scene ? std::move(scene) : std::make_unique<PageRunScene>()), lifecycle_(*scene_) {
    scene_->AttachPage(*this);
}

PageMainGame::~PageMainGame() = default;

void PageMainGame::Awake() {
    swipes_.KeepOrigins();
    UpdateValueSensitivity();
    BindMethods();
}

void PageMainGame::BindMethods() {
    BindMethod("StartMainGame", [this] { StartMainGame(); });
    BindMethod("ResetDoubleTap", [this] { ResetDoubleTap(); });
    BindMethod("ShowRateBox", [this] { ShowRateBox(); });
    BindMethod("CheckAvatarEnemy", [this] { CheckAvatarEnemy(); });
    BindMethod("EffectAddSkisKeys", [this] { EffectAddSkisKeys(); });
    BindMethod("UpdateNewTotalSkis", [this] { SetTextOf(textSkis, std::to_string(M::totalSkis)); });
    BindMethod("UpdateNewTotalKey", [this] { SetTextOf(textKey, std::to_string(M::totalKey)); });
    BindMethod("RemoveGuide", [this] {
        SetActive(M::panelGameGuide, false);
        ShowMissionsChallenge();
    });
    BindMethod("AudoHideChallenge", [] { SetActive(M::panelChallenge, false); });
    BindMethod("ReturnToMenu", [this] {
        for (const ObjectRef* page : {&M::containAchievement, &M::containHighScore, &M::containOpenBox})
            SetActive(*page, false);
        ResetGame();
    });
}

void PageMainGame::Start() {
    BindButtons();
    ChangeAllLanguage();
    InvokeRepeating("EffectAddSkisKeys", 2.0, 2.0);
    ResetGame();
    // Progress that cannot be kept is told on the first menu (the log has said
    // which folder and why); it goes with the menu when a run starts.
    if (HasGame() && !Game().runtime.DataFolderProblem().empty())
        if (GameObject* note = containUIMenu.Get() ? containUIMenu->FindDescendant("PanelNoProgress") : nullptr)
            note->SetActive(true);
}

void PageMainGame::ResetGame() {
    SetActive(M::parSpeedFly, false);
    SetActive(rateBox, false);
    SetActive(containUIMenu, true);
    SetActive(containUIPlay, false);
    SetTextOf(M::textCoinPlay, "0");
    if (MainPageLinks::playMusic) MainPageLinks::playMusic(M::audioBackgrond);
    scene_->FireTrigger(Object(), "TriReset");

    SetActive(M::containMainGame, true);
    for (const ObjectRef* page : {&M::containHeroConstruct, &M::containAchievement, &M::containShopItem,
                                  &M::containHighScore, &M::containOpenBox})
        SetActive(*page, false);

    oldValueSkis = M::totalSkis;
    oldValueKeys = M::totalKey;
    SetTextOf(textSkis, std::to_string(M::totalSkis));
    SetTextOf(textKey, std::to_string(M::totalKey));

    // A reset during the intro or a pressed finger must not carry over.
    mesAniStart = false;
    InputButtonUp();
    touchId_ = -1;
    CancelInvoke("CheckAvatarEnemy");
    scene_->ClearLastPage();

    lifecycle_.ResetGame();
    if (MainPageLinks::resetTrack) MainPageLinks::resetTrack();
    if (MainPageLinks::createCharacters) MainPageLinks::createCharacters();
    CheckTapNow();
}

void PageMainGame::CheckTapNow() {
    if (M::autoTapPlay) {
        M::autoTapPlay = false;
        ClickPlayGame(false);
    } else if (M::totalUseGame >= 3 && M::clickRate == 0) {
        Invoke("ShowRateBox", 1.0);
    }
}

void PageMainGame::ClickPlayGame(bool playAudio) {
    if (playAudio) scene_->PlaySound(M::audioTapPlay);
    scene_->PlaySound(M::audioPoStart);
    scene_->FireTrigger(Object(), "TriPlay");
    SetActive(rateBox, false);
    SetActive(containUIMenu, false);
}

void PageMainGame::StartMainGame() { lifecycle_.StartMainGame(); }

void PageMainGame::SetupCharacterStart() {
    scene_->PlaySound(M::audioSurprise);
    timeAniStart = MainPageLinks::setupCharacterStart ? MainPageLinks::setupCharacterStart() : 1.0f;
    runTimeAniStart = 0.0f;
    mesAniStart = true;
}

void PageMainGame::SetupCharacterPlay() {
    if (MainPageLinks::setupCharacterPlay) MainPageLinks::setupCharacterPlay();
}

void PageMainGame::Update() {
    const Clock& clock = GetWorld().GetClock();
    if (clock.TimeScale() == 0.0f) {
        InputButtonUp();
        touchId_ = -1;
        return;
    }
    Input& input = Game().runtime.GetInput();
    if (input.HasGesture(Gesture::Back) && CheckNoMessageShow()) {
        if (M::statusGame == StatusGame::play)
            ButtonPauseGameClick();
        else if (M::statusGame == StatusGame::menu)
            RunButton("ButtonSettingClick");
    }
    if (mesAniStart) {
        const float dt = clock.DeltaTime();
        if (runTimeAniStart < timeAniStart) {
            if (MainPageLinks::stepCharacterIntro) MainPageLinks::stepCharacterIntro(dt);
            runTimeAniStart += dt;
        }
        if (runTimeAniStart >= timeAniStart) EndIntro();
    }
    if (IsActive(containUIPlay)) ReadTouches();
    // Keyboards and pads start the run from the menu as a tap on play does:
    // Enter or Start, and the double tap (Space, A), which here is a tap.
    const bool startKey = input.KeyDown(Key::Enter) || input.ButtonDown(GamepadButton::Start) ||
                          input.HasGesture(Gesture::DoubleTap);
    if (startKey && M::statusGame == StatusGame::menu && IsActive(containUIMenu) && CheckNoMessageShow())
        ClickPlayGame(true);
    ReadGestures();
    RefreshHud();
    SyncGuideArrow();
}

void PageMainGame::EndIntro() {
    mesAniStart = false;
    M::statusGame = StatusGame::play;
    SetActive(containUIPlay, true);
    if (auto* pause = WidgetOf<ui::Button>(buttonPause)) pause->interactable = !M::startViewOnline;
    CreateButtonItemBuys();
    SetupCharacterPlay();
    Invoke("CheckAvatarEnemy", 1.0);
    SetActive(M::panelMissions, false);
    SetActive(M::panelChallenge, false);

    if (M::gameGuide != "YES") {
        ShowMissionsChallenge();
        return;
    }
    if (M::startViewOnline) {
        M::gameGuide = "NO";  // not saved: the tutorial comes back at the next launch
        return;
    }
    lifecycle_.SetAllowHoverbike(false);
    SetActive(M::panelGameGuide, true);
    if (GameObject* guide = M::panelGameGuide.Get())
        if (GameObject* text = M::GetChildObject(guide, "TextGuide")) scene_->SetText(*text, Localised("playSwipeLeft"));
    M::distanceEnemy = 2;
}

PageMainGame* FindMainPage(World& world) {
    GameObject* camera = world.FindWithTag("MainCamera");
    return camera ? camera->GetBehaviour<PageMainGame>() : nullptr;
}

}  // namespace lw
