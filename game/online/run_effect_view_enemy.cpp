// The race view's reset, decision and hand-over to the result dialog.
#include "game/online/run_effect_view_enemy.h"

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/online/message_result_online.h"
#include "game/online/page_texts.h"
#include "game/online/win_ladder.h"

namespace lw {
namespace {

using M = Modules;

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

// Invoke and CancelInvoke find the method by this string, so all three places must spell it alike.
void RunEffectViewEnemy::Awake() { BindMethod("HideEffect", [this] { HideEffect(); }); }

// Makes the view ready to decide again: once StartView has run, it ignores further calls until
// statusRun is cleared here. mesWin keeps its old value, which RaceResult does not read while
// statusRun is false.
void RunEffectViewEnemy::ResetView() {
    if (auto* avatar = WidgetOf<ui::Image>(avatarEnemy))
        avatar->sprite = M::fbEnemyAvatar.empty() ? M::iconAvatarNull : M::fbEnemyAvatar;
    FireUiTrigger(&Object(), "TriClose");
    if (auto* live = WidgetOf<ui::Image>(imageCheck)) live->sprite.clear();
    SetShown(imageLoading, true);
    SetShown(textMessage, false);
    // A hand-over still pending from the last decision would otherwise close the panel in the
    // middle of the new race.
    CancelInvoke("HideEffect");
    statusRun = false;
}

void RunEffectViewEnemy::ShowMessage(const char* text, const Color& color) {
    if (GameObject* o = textMessage.Get()) o->SetActive(true);
    if (auto* t = WidgetOf<ui::Text>(textMessage)) {
        t->content = text;
        t->style.color = color;
    }
}

// Fixes the outcome now and leaves the hand-over to HideEffect, timeShowResult seconds later.
// mesWin, stringTitle and bonusCoins carry the result across that delay. A loss leaves the last
// two untouched, since HideEffect then passes an empty title and 0.
void RunEffectViewEnemy::StartView(bool gameWin) {
    if (statusRun) return;  // the first end of either run decides
    statusRun = true;
    mesWin = gameWin;
    if (gameWin) {
        FireUiTrigger(&Object(), "TriWin");
        ShowMessage("YOU\nWIN", colorWin);
        // Counts towards the next score post; ScoreClient takes it off again once the service has
        // acknowledged it.
        ++M::winNow;
        // A win without coins sets neither value below, so an earlier win's bonus would show again
        // if these were not cleared.
        stringTitle.clear();
        bonusCoins = 0;
        const WinLadderStep step = NextWinStep(M::totalWin, M::bonusWin);
        if (step.save) {
            M::totalWin = step.totalWin;
            M::bonusWin = step.bonusWin;
            M::SaveBonusWinFirst();
        }
        if (step.coins > 0) {
            bonusCoins = step.coins;
            stringTitle = Localised("playWinXTimes");
            // The search goes on behind the inserted number, so even a number containing '?' could
            // not loop forever. With the number "3", a text "Win ? times" becomes "Win 3 times".
            for (std::size_t at = stringTitle.find('?'); at != std::string::npos; at = stringTitle.find('?', at))
                stringTitle.replace(at, 1, step.number), at += step.number.size();
        }
    } else {
        FireUiTrigger(&Object(), "TriLose");
        ShowMessage("YOU\nLOSE", colorLose);
        ++M::loseNow;
    }
    M::PlayAudioClipFree(M::audioShowMessage, false);
    Invoke("HideEffect", timeShowResult);
}

void RunEffectViewEnemy::HideEffect() {
    // The result's banner and backdrop live inside the in-run interface, so
    // it stays; only this panel goes.
    Object().SetActive(false);
    SetShown(M::panelHighScoreNow, true);
    if (mesWin) {
        // The callback is optional, and calling an empty std::function would throw.
        if (stopHero) stopHero();
        M::ShowMessageWinLose(0, stringTitle, bonusCoins);
    } else {
        M::ShowMessageWinLose(1, "", 0);
    }
    ShowResultModel();
    if (GameObject* backdrop = M::parentResultOnline.Get()) {
        if (auto* colours = backdrop->GetBehaviour<ColorBGWinLose>()) colours->SetColor(mesWin);
        backdrop->SetActive(true);
    }
    if (GameObject* box = M::resultOnlineBox.Get()) {
        box->SetActive(true);
        if (auto* dialog = box->GetBehaviour<MessageResultOnline>()) dialog->ShowMessageBox();
        FireUiTrigger(box, "TriOpen");
    }
    M::startViewOnline = false;
}

void RunEffectViewEnemy::ShowResultModel() {
    // Removed at once, so the last race's character does not stand beside the new one. Clearing
    // the reference as well means an early return below leaves no model recorded.
    if (GameObject* old = modelResultOnline.Get()) GetWorld().DestroyImmediate(old);
    modelResultOnline = {};
    GameObject* parent = M::parentResultOnline.Get();
    const ScenePorts* ports = CurrentPorts();
    if (!parent || !ports || !ports->createCharacterDisplay) return;
    GameObject* model = ports->createCharacterDisplay(*parent, mesWin ? CharacterPose::win : CharacterPose::lose);
    if (!model) return;
    modelResultOnline = model->Ref();
    online::PlaceBeforeCamera(*model, pointResultModel, scaleResultModel);
}

// ActiveInHierarchy also takes the parents into account, so hiding one of them ends the pose
// although the model still exists.
std::optional<CharacterPose> RunEffectViewEnemy::ResultModelPose() const {
    const GameObject* model = modelResultOnline.Get();
    if (!model || !model->ActiveInHierarchy()) return std::nullopt;
    return mesWin ? CharacterPose::win : CharacterPose::lose;
}

RunEffectViewEnemy* FindRaceView() {
    GameObject* panel = M::panelViewEnemy.Get();
    return panel ? panel->GetBehaviour<RunEffectViewEnemy>() : nullptr;
}

}  // namespace lw
