// The main page's input: touches read as swipes and double taps, the
// keyboard and gamepad gestures, and the menu and HUD buttons.
#include "game/core/page_main_game.h"

#include <initializer_list>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"

namespace lw {
namespace {

using M = Modules;

// Turns touches, keyboard and gamepad gestures and button presses into hero moves and page
// actions. ReadTouches follows one finger and feeds its positions to the swipe recogniser, whose
// results leave through Swipe and UseSkis to the scene's ports; gestures arrive already recognised
// and go straight to those two. Menu buttons take another path: BindButtons connects each to
// RunButton, which looks up the action by handler name in buttonActions_. The touch methods need a
// game, since they read its viewport or input unchecked.
Vec2 ViewportSize(const ui::Ui& ui) {
    const Rect& v = ui.Viewport();
    return {v.width, v.height};
}

// Moves a window position to the viewport's own origin: with the viewport starting at x = 100, a
// touch at x = 130 becomes 30. The scale is unchanged.
Vec2 ToViewport(const ui::Ui& ui, Vec2 window) {
    const Rect& v = ui.Viewport();
    return window - Vec2(v.x, v.y);
}

// Layout button -> handler. The handlers of other parts' dialogs and pages
// are bound by those parts.
constexpr std::pair<const char*, const char*> kMenuButtons[] = {
    {"ButtonSetting", "ButtonSettingClick"},   {"ButtonRanking", "ButtonRankingClick"},
    {"ButtonHero", "ButtonHeroClick"},         {"ButtonShop", "ButtonShopClick"},
    {"ButtonOnline", "ButtonOnlineClick"},     {"ButtonSkisMenu", "ButtonSkisMenuClick"},
    {"ButtonKeyMenu", "ButtonKeyMenuClick"},   {"ButtonMissions", "ButtonMissionsClick"},
    {"ButtonChallenge", "ButtonChallengeClick"}, {"ButtonRate", "ButtonRateClick"},
    {"ButtonShareFacebook", "ButtonShareFacebook"}, {"ButtonInviteFacebook", "ButtonInviteFacebook"},
    {"Yinsi", "Yinsi"},                        {"kefu", "kefu"},
};

}  // namespace

void PageMainGame::UpdateValueSensitivity() { swipes_.UpdateValueSensitivity(M::valueSensitivity); }

void PageMainGame::InputButtonDown(Vec2 p) {
    // A true result means this press completed a double tap, so it is spent on UseSkis and no
    // reset is scheduled.
    if (swipes_.InputButtonDown(p, ViewportSize(game_->ui))) {
        UseSkis();
        return;
    }
    // An older pending reset would clear this newer press early.
    CancelInvoke("ResetDoubleTap");
    // If no second press comes within this time, the recogniser forgets the first, and a later tap
    // counts as a new one.
    Invoke("ResetDoubleTap", SwipeRecognizer::kDoubleTapSeconds);
}

void PageMainGame::InputButtonStay(Vec2 p) {
    if (const auto command = swipes_.InputButtonStay(p, ViewportSize(game_->ui))) Swipe(command->direction, command->first);
}

void PageMainGame::InputButtonUp() { swipes_.InputButtonUp(); }

void PageMainGame::ResetDoubleTap() { swipes_.ResetDoubleTap(); }

void PageMainGame::Swipe(SwipeDirection direction, bool first) {
    // With no ports, or no hero connected to them, the swipe is simply dropped.
    if (ScenePorts* ports = CurrentPorts(); ports && ports->heroMove) ports->heroMove(direction, first);
}

void PageMainGame::UseSkis() {
    if (ScenePorts* ports = CurrentPorts(); ports && ports->heroUseSkis) ports->heroUseSkis();
}

void PageMainGame::ReadTouches() {
    const Input& input = game_->input;
    // While one finger is followed, the others are ignored; a new one is picked only after this
    // one is released.
    if (touchId_ >= 0) {
        const Touch* touch = input.FindTouch(touchId_);
        // The finger can vanish without an Ended phase being seen. Treating that as a release
        // frees touchId_; otherwise the page would wait for that finger and take no other.
        if (!touch) {
            InputButtonUp();
            touchId_ = -1;
            return;
        }
        // The position is handled before the Ended check, so the last stretch of a quick swipe
        // still counts.
        InputButtonStay(ToViewport(game_->ui, touch->position));
        if (touch->phase == TouchPhase::Ended) {
            InputButtonUp();
            touchId_ = -1;
        }
        return;
    }
    for (const Touch& touch : input.Touches()) {
        // A touch that began on a button or dialog is the interface's.
        if (touch.phase != TouchPhase::Began || game_->ui.IsTouchOverUi(touch.id)) continue;
        // The first fitting touch wins and the loop ends. Its movement is read from the next call
        // on.
        touchId_ = touch.id;
        InputButtonDown(ToViewport(game_->ui, touch.position));
        return;
    }
}

void PageMainGame::ReadGestures() {
    // Each gesture is a complete swipe in itself, so it is passed with `first` set to true.
    for (const Gesture g : game_->input.Gestures()) {
        switch (g) {
            case Gesture::SwipeLeft: Swipe(SwipeDirection::left, true); break;
            case Gesture::SwipeRight: Swipe(SwipeDirection::right, true); break;
            case Gesture::SwipeUp: Swipe(SwipeDirection::up, true); break;
            case Gesture::SwipeDown: Swipe(SwipeDirection::down, true); break;
            case Gesture::DoubleTap: UseSkis(); break;
            case Gesture::Back: break;  // read in Update, before the intro and the input
        }
    }
}

// Tests ActiveInHierarchy, so a dialog left active under a hidden parent counts as closed, and an
// unset reference is skipped. A new dialog has to be added to this list, or pausing and the rate
// box will ignore it.
bool PageMainGame::CheckNoMessageShow() const {
    for (const ObjectRef* dialog : std::initializer_list<const ObjectRef*>{&mesSetting, &mesPauseGame, &M::mesSaveMeBox, &M::mesNotEnoughKey, &getSkisBox, &getKeysBox, &missionsBox,
          &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox, &inviteFBBox, &networkBox, &roomBox,
          &findOpponentsBox, &M::bonusFirstBox, &M::resultOnlineBox})
        if (const GameObject* o = dialog->Get(); o && o->ActiveInHierarchy()) return false;
    return true;
}

// Replaces any earlier action under the same name, including a default set by BindButtons.
void PageMainGame::BindButtonAction(const std::string& handler, std::function<void()> action) {
    buttonActions_[handler] = std::move(action);
}

void PageMainGame::RunButton(const std::string& handler) {
    // The native pages bring their own feedback.
    if (handler != "Yinsi" && handler != "kefu") M::PlayAudioClipFree(M::audioButton, false);
    const auto it = buttonActions_.find(handler);
    // The second test matters because a name can be bound to an empty function, and calling one
    // throws.
    if (it != buttonActions_.end() && it->second)
        it->second();
    else
        LogInfo(handler + ": nothing is bound to it yet");
}

void PageMainGame::ButtonPauseGameClick() {
    // Pausing over a dialog (the save-me offer above all) or after the crash
    // would leave that dialog's countdown running behind the pause.
    if (M::startViewOnline || M::statusGame == StatusGame::over || !CheckNoMessageShow()) return;
    RunButton("ButtonPauseGameClick");
}

void PageMainGame::OpenPageContainer(const ObjectRef& container) {
    GameObject* page = container.Get();
    // Checked before the main page is hidden, so a missing page leaves the menu on screen instead
    // of nothing.
    if (!page) {
        LogInfo("that page is not part of this scene");
        return;
    }
    if (GameObject* main = M::containMainGame.Get()) main->SetActive(false);
    page->SetActive(true);
    ScenePorts* ports = CurrentPorts();
    if (GameObject* camera = M::GetChildObject(page, "MainCamera"); camera && ports && ports->callStartPage)
        ports->callStartPage(*camera);
}

void PageMainGame::BindButtons() {
    GameObject* root = M::containMainGame.Get();
    auto onClick = [root](const char* name, std::function<void()> action) {
        if (auto* button = ChildWidget<ui::Button>(root, name)) button->onClick = std::move(action);
    };
    onClick("ButtonPlay", [this] { ClickPlayGame(true); });
    onClick("ButtonPause", [this] { ButtonPauseGameClick(); });
    // The press looks its action up by name when it happens, so a part may bind its handler before
    // or after this line runs. The name is copied into the lambda, which outlives the loop.
    for (const auto& [button, handler] : kMenuButtons) onClick(button, [this, h = std::string(handler)] { RunButton(h); });

    auto bindDefault = [this](const char* handler, std::function<void()> action) {
        // A default is set only where nothing is bound yet, so a part that called BindButtonAction
        // earlier keeps its action.
        if (!buttonActions_.count(handler)) buttonActions_[handler] = std::move(action);
    };
    bindDefault("ButtonRankingClick", [this] { OpenPageContainer(M::containAchievement); });
    bindDefault("ButtonHeroClick", [this] { OpenPageContainer(M::containHeroConstruct); });
    bindDefault("ButtonShopClick", [this] { OpenPageContainer(M::containShopItem); });
    bindDefault("ButtonInviteFacebook", [] {});
}

}  // namespace lw
