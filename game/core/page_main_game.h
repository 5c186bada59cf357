// The main page: the menu and its buttons, tap to play and the run intro, the
// HUD, the swipes and double taps that drive the hero, the run-start item
// buttons, the first-run tutorial's display and the page's own languages.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "game/core/game_context.h"
#include "game/core/run_lifecycle.h"
#include "game/core/step_countdown.h"
#include "game/core/swipe_input.h"

namespace lw {

class PageMainGame : public Behaviour {
public:
    // `game` gives the page its input and viewport; without one (tests of a
    // part alone) the page reads no input.
    explicit PageMainGame(const GameContext* game = nullptr) : game_(game), lifecycle_(this) {}

    // Scene references. Containers and texts of the page itself.
    ObjectRef containUIMenu, containUIPlay;
    ObjectRef textSkis, textKey, parentSkis, parentKey;
    ObjectRef textNeedKeys, textTotalKeySave;
    ObjectRef buttonPause;
    // The high-score chase's flying avatar: its template and where it flies from.
    ObjectRef effectAvatar, containEffectAvatar;
    std::string buttonItemLayout;  // layout file of one run-start item button (panelShowBuyItems)
    ObjectRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop,
        textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst,
        textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;
    // Every dialog that CheckNoMessageShow looks at; other parts set theirs.
    ObjectRef mesSetting, mesPauseGame, mesCountTime, getSkisBox, getKeysBox, missionsBox, challengeBox,
        listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox, roomBox, findOpponentsBox;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Run lifecycle (the page's side).
    void ResetGame();
    void CheckTapNow();
    void ClickPlayGame(bool playAudio);
    void StartMainGame();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    RunLifecycle& Lifecycle() { return lifecycle_; }
    RunWidgets& Widgets() { return lifecycle_.Widgets(); }
    // The input its dialogs read the back key from; none without a game.
    const Input* GameInput() const;

    // Touch input; positions in the game viewport's pixels.
    void InputButtonDown(Vec2 p);
    void InputButtonStay(Vec2 p);
    void InputButtonUp();
    void ResetDoubleTap();
    SwipeRecognizer& Swipes() { return swipes_; }
    // Applies Modules::valueSensitivity (the settings dialog calls it too).
    void UpdateValueSensitivity();

    bool CheckNoMessageShow() const;
    // A menu or HUD button's handler by name ("ButtonSettingClick", ...).
    // Parts that own the opened dialog or page bind theirs; the page binds
    // its own. Unbound handlers only play the button sound.
    void BindButtonAction(const std::string& handler, std::function<void()> action);
    void RunButton(const std::string& handler);
    void ButtonPauseGameClick();

    // HUD and run-start items.
    void CreateButtonItemBuys();
    void ReCreateButtonItemBuys();
    void CallButtonItemBuy(float pointX, float pointY, const PictureHandle& iconButton, int totalTime,
                           const std::string& codeItem);
    void ShowMissionsChallenge();
    void UpdateAvatarEnemy();
    // The rival panel's picture and `label` fly off once the run passes its score.
    void CreateEffectAvatar(const std::string& label);
    int AvatarEffects() const { return avatarEffects_; }
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    void ChangeAllLanguage();

    // Whether the intro is playing (mesAniStart).
    bool IntroPlaying() const { return mesAniStart; }

    float timeAniStart = 1.0f;
    float runTimeAniStart = 0.0f;
    bool mesAniStart = false;
    int oldValueSkis = 0, oldValueKeys = 0;
    // Seconds the rival's avatar waits for the high-score list, one try each.
    StepCountdown avatarTries{5};

private:
    void BindMethods();
    void SetTextOf(const ObjectRef& text, const std::string& value);
    void BindButtons();
    void EndIntro();
    void ReadTouches();
    void ReadGestures();
    void Swipe(SwipeDirection direction, bool first);
    void UseSkis();
    void RefreshHud();
    void SyncGuideArrow();
    void OpenPageContainer(const ObjectRef& container);
    void ShowRateBox();
    void CheckAvatarEnemy();
    void EffectAddSkisKeys();

    const GameContext* game_;
    RunLifecycle lifecycle_;
    SwipeRecognizer swipes_;
    std::map<std::string, std::function<void()>> buttonActions_;
    int touchId_ = -1;  // the finger read as a swipe; -1: none
    int avatarEffects_ = 0;  // flown this run
    std::string shownScore_, shownCoins_, shownXPoint_, shownRival_;
};

// The page on the object tagged "MainCamera", or null.
PageMainGame* FindMainPage(World& world);

}  // namespace lw
