// The free-reward dialogs' timer steps, claim and video answer.
#include "game/progression/cooldown_reward.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "game/platform/platform_services.h"

namespace lw {
namespace {

using M = Modules;

// Runs a dialog that gives a free reward after a wait measured on the device's local clock.
// ShowMessageBox starts a repeating UpdateTime, which reads the stored start, fills the ring and
// sets allowClick_. A click on the view button uses that permission up, stores a new start and
// asks for a video, whose answer ends in CallReward. The two classes at the end differ only in the
// texts, counter and save function they pass.
void SetText(const ObjectRef& ref, const std::string& value, bool fontB = false) {
    if (auto* text = WidgetOf<ui::Text>(ref)) {
        text->content = value;
        text->style.fontId = fontB ? AllLanguages::FontB(M::indexLanguage) : AllLanguages::FontA(M::indexLanguage);
    }
}

}  // namespace

void CooldownReward::Awake() {
    // The repeating call names its method by this string, so it must match the one in
    // ShowMessageBox and ButtonCloseClick.
    BindMethod("UpdateTime", [this] { UpdateTime(); });
}

void CooldownReward::Update() {
    const GameObject* box = messageBox.Get();
    if (input && box && box->ActiveInHierarchy() && input->HasGesture(Gesture::Back)) ButtonCloseClick();
}

float CooldownReward::Fill() const {
    const auto* ring = WidgetOf<ui::Image>(runProgress);
    return ring ? ring->fillAmount : 0.0f;
}

void CooldownReward::ShowMessageBox() {
    SetText(textTitle, AllLanguages::Text(reward_.titleKey));
    SetText(textInfo, AllLanguages::Text(reward_.infoKey), true);
    // A first status from the ring as it was left; UpdateTime corrects it at once from the clock.
    SetStatus(Fill() >= 1.0f);
    UpdateTime();
    // Cancelling first keeps a second showing from adding a second repeat.
    CancelInvoke("UpdateTime");
    InvokeRepeating("UpdateTime", 1.0, 1.0);
}

void CooldownReward::SetStatus(bool ready) {
    SetText(textStatus, AllLanguages::Text(ready ? "menuClickView" : "menuPleaseWait"));
}

void CooldownReward::UpdateTime() {
    const LocalDateTime now = platform_.LocalTime();
    // A start 6 seconds ago with a cool-down of 15 reads as waiting with a fill of 0.4.
    const CooldownReading reading =
        ReadCooldown(SecondsBetween(M::LoadOldDateTime(reward_.prefix, now), now), secondsCooldown);
    switch (reading.state) {
        case CooldownState::waiting:
        case CooldownState::ready:
            allowClick_ = reading.state == CooldownState::ready;
            SetStatus(allowClick_);
            if (auto* ring = WidgetOf<ui::Image>(runProgress)) ring->fillAmount = reading.fill;
            return;
        case CooldownState::clockBackFar:
            LogInfo(std::string(reward_.prefix) + ": the clock was set back before the cool-down began");
            *reward_.stock = 0;
            reward_.save();
            SetText(textNumMenu, "0");
            break;
        case CooldownState::clockBack:
            break;
    }
    // Both clock-back cases end here: the start moves to the present, so the next reading no
    // longer begins in the future, and the dialog closes.
    allowClick_ = false;
    M::SaveNewDateTime(reward_.prefix, now);
    ButtonCloseClick();
}

void CooldownReward::ButtonCloseClick() {
    M::PlayAudioClipFree(M::audioButton, false);
    CancelInvoke("UpdateTime");
    if (GameObject* box = messageBox.Get())
        if (auto* animator = box->GetBehaviour<UiAnimator>()) animator->SetTrigger("TriClose");
}

void CooldownReward::ButtonViewAdsClick() {
    M::PlayAudioClipFree(M::audioButton, false);
    if (!allowClick_) return;
    // Cleared before the video is asked for, so a second click is refused while the first is
    // unanswered. The cool-down restarts here whether or not the video is earned.
    allowClick_ = false;
    M::SaveNewDateTime(reward_.prefix, platform_.LocalTime());
    M::itemBonusViewAds = reward_.grant;
    // The answer may come late, or twice from a confused host: it pays once,
    // and only while the dialog's scene is still there.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared because a std::function can be copied, and copies must see the same
    // answer. self is checked before any member is touched.
    platform_.ShowRewardedVideo(reward_.video, [this, self = Object().Ref(), answered](bool earned) {
        if (*answered || !self.Get()) return;
        *answered = true;
        CallReward(earned);
    });
}

void CooldownReward::CallReward(bool obj) {
    if (!obj) return;
    // The claim's own reward, whatever another claim set meanwhile.
    M::itemBonusViewAds = reward_.grant;
    M::RewardKeysSkis();
}

// The pointers let the base class empty and save the right stock without knowing which one it is.
CooldownKey::CooldownKey(PlatformServices& platform)
    : CooldownReward(platform,
                     {"GetKey", "Key", video::kFreeKeys, "menuGetKeys", "menuNoteKeys", &M::totalKey, &M::SaveKey}) {}

CooldownSkis::CooldownSkis(PlatformServices& platform)
    : CooldownReward(platform, {"GetSkis", "Skis", video::kFreeSkis, "menuGetHoverboard", "menuNoteHoverboard",
                                &M::totalSkis, &M::SaveSkis}) {}

}  // namespace lw
