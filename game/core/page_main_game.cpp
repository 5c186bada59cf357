// The main page's run side: reset to the menu, tap to play, the intro and
// its end, and the per-frame step (pause, back key, intro, input, HUD).
#include "game/core/page_main_game.h"

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/input/input.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"

namespace lw {
namespace {

using M = Modules;

// Takes the main page from the menu through the intro into a run and back. ResetGame restores the
// menu and ends in CheckTapNow, which may start the next run at once. ClickPlayGame fires the play
// trigger and hides the menu; SetupCharacterStart then starts a timed intro, Update advances it,
// and EndIntro sets the state to play and shows the play controls. Work that belongs to the scene
// goes through CurrentPorts, where an absent port is skipped.
void SetActive(const ObjectRef& ref, bool active) {
    if (GameObject* o = ref.Get()) o->SetActive(active);
}

bool IsActive(const ObjectRef& ref) {
    const GameObject* o = ref.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace


const Input* PageMainGame::GameInput() const { return game_ ? &game_->input : nullptr; }

void PageMainGame::Awake() {
    swipes_.KeepOrigins();
    UpdateValueSensitivity();
    BindMethods();
}

// Invoke, InvokeRepeating and CancelInvoke find these methods by text, so a renamed string must be
// changed in each place; the compiler does not notice a mismatch. Awake binds them before Start
// schedules the first one.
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
    if (game_ && !game_->dataFolderProblem.empty())
        if (GameObject* note = containUIMenu.Get() ? containUIMenu->FindDescendant("PanelNoProgress") : nullptr)
            note->SetActive(true);
}

void PageMainGame::ResetGame() {
    SetActive(M::parSpeedFly, false);
    SetActive(rateBox, false);
    SetActive(containUIMenu, true);
    SetActive(containUIPlay, false);
    SetTextOf(M::textCoinPlay, "0");
    M::PlayAudioClipLoop(M::audioBackgrond, &Object());
    Widgets().FireTrigger(Object(), "TriReset");

    SetActive(M::containMainGame, true);
    for (const ObjectRef* page : {&M::containHeroConstruct, &M::containAchievement, &M::containShopItem,
                                  &M::containHighScore, &M::containOpenBox})
        SetActive(*page, false);
    if (ScenePorts* ports = CurrentPorts(); ports && ports->refreshGoalDialogs) ports->refreshGoalDialogs();

    oldValueSkis = M::totalSkis;
    oldValueKeys = M::totalKey;
    SetTextOf(textSkis, std::to_string(M::totalSkis));
    SetTextOf(textKey, std::to_string(M::totalKey));

    // A reset during the intro or a pressed finger must not carry over.
    mesAniStart = false;
    InputButtonUp();
    touchId_ = -1;
    // EndIntro schedules this call one second ahead. Without the cancel, a reset within that
    // second would let it fire on the menu.
    CancelInvoke("CheckAvatarEnemy");
    avatarEffects_ = 0;
    lifecycle_.ClearLastPage();

    lifecycle_.ResetGame();
    if (ScenePorts* ports = CurrentPorts()) {
        if (ports->resetTrack) ports->resetTrack();
        if (ports->createCharacters) ports->createCharacters();
    }
    // Must stay last: an automatic start hides the menu, which the steps above would show again.
    CheckTapNow();
}

void PageMainGame::CheckTapNow() {
    if (M::autoTapPlay) {
        // Cleared before use, so one request starts one run and the next reset stays on the menu.
        M::autoTapPlay = false;
        ClickPlayGame(false);
    } else if (M::totalUseGame >= 3 && M::clickRate == 0) {
        Invoke("ShowRateBox", 1.0);
    }
}

void PageMainGame::ClickPlayGame(bool playAudio) {
    if (playAudio) M::PlayAudioClipFree(M::audioTapPlay, false);
    M::PlayAudioClipFree(M::audioPoStart, false);
    Widgets().FireTrigger(Object(), "TriPlay");
    SetActive(rateBox, false);
    SetActive(containUIMenu, false);
}

void PageMainGame::StartMainGame() { lifecycle_.StartMainGame(); }

void PageMainGame::SetupCharacterStart() {
    M::PlayAudioClipFree(M::audioSurprise, false);
    const ScenePorts* ports = CurrentPorts();
    // The port returns how long the intro lasts. Without it the intro still takes one second, so
    // Update reaches EndIntro either way.
    timeAniStart = ports && ports->setupCharacterStart ? ports->setupCharacterStart() : 1.0f;
    runTimeAniStart = 0.0f;
    mesAniStart = true;
}

void PageMainGame::SetupCharacterPlay() {
    if (ScenePorts* ports = CurrentPorts(); ports && ports->setupCharacterPlay) ports->setupCharacterPlay();
}

void PageMainGame::Update() {
    const Clock& clock = GetWorld().GetClock();
    if (clock.TimeScale() == 0.0f) {
        // While time stands still, the press is released and the touch forgotten, so a finger held
        // across a pause does not continue as a swipe. The early return also skips the back key
        // and the intro.
        InputButtonUp();
        touchId_ = -1;
        return;
    }
    const Input& input = game_->input;
    // While another page covers the menu, the back key is that page's.
    if (input.HasGesture(Gesture::Back) && IsActive(M::containMainGame) && CheckNoMessageShow()) {
        if (M::statusGame == StatusGame::play)
            ButtonPauseGameClick();
        else if (M::statusGame == StatusGame::menu)
            RunButton("ButtonSettingClick");
    }
    if (mesAniStart) {
        const float dt = clock.DeltaTime();
        // With a length of 1.0 and frames of 0.4 the time runs 0.4, 0.8, 1.2, and the third frame
        // also ends the intro because the second test is not an else. A length of 0 ends it
        // without a step.
        if (runTimeAniStart < timeAniStart) {
            if (ScenePorts* ports = CurrentPorts(); ports && ports->stepCharacterIntro) ports->stepCharacterIntro(dt);
            runTimeAniStart += dt;
        }
        if (runTimeAniStart >= timeAniStart) EndIntro();
    }
    // Tested after the intro step, so touches count from the very frame in which EndIntro shows
    // the play controls.
    if (IsActive(containUIPlay)) ReadTouches();
    // Keyboards and pads start the run from the menu as a tap on play does:
    // Enter or Start, and the double tap (Space, A), which here is a tap.
    const bool startKey = input.KeyDown(Key::Enter) || input.ButtonDown(GamepadButton::Start) ||
                          input.HasGesture(Gesture::DoubleTap);
    // The visible menu is what blocks a second start: ClickPlayGame hides it but does not change
    // statusGame itself.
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

    // Without the tutorial the missions appear right away; with it they wait until RemoveGuide
    // closes the guide panel.
    if (M::gameGuide != "YES") {
        ShowMissionsChallenge();
        return;
    }
    // An online run skips the tutorial, so the hoverbike stays allowed and the guide panel is not
    // opened.
    if (M::startViewOnline) {
        M::gameGuide = "NO";  // not saved: the tutorial comes back at the next launch
        return;
    }
    lifecycle_.SetAllowHoverbike(false);
    SetActive(M::panelGameGuide, true);
    if (GameObject* guide = M::panelGameGuide.Get())
        if (GameObject* text = M::GetChildObject(guide, "TextGuide")) Widgets().SetText(*text, Localised("playSwipeLeft"));
    M::distanceEnemy = 2;
}

// Null when there is no tagged camera or when it carries no main page, so callers must test the
// result.
PageMainGame* FindMainPage(World& world) {
    GameObject* camera = world.FindWithTag("MainCamera");
    return camera ? camera->GetBehaviour<PageMainGame>() : nullptr;
}

}  // namespace lw
