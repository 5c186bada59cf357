// Each row handler computes the new value, writes it to Modules, shows it,
// applies it, saves the settings and last plays the button sound (which is
// silent while game sounds are off, so turning them on clicks and off does not).
#include "game/language/message_setting.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/deployment_settings.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/language/all_languages.h"
#include "game/platform/platform_services.h"

namespace lw {
namespace {

using M = Modules;

// Gives a language key, not the words shown; SetKey looks it up. A value other than 1 counts as
// off.
const char* OnOff(int value) { return value == 1 ? "menuOn" : "menuOff"; }
// The number runs against the label: 0 is high, 1 medium and 2 low. A value outside these reads as
// high.
const char* EffectLevel(int value) { return value == 2 ? "menuLow" : value == 1 ? "menuMedium" : "menuHigh"; }
const char* Competitor(int value) { return value == 1 ? "menuCountry" : "menuFriend"; }

// The font is set with each text, since the language, and the font with it, may have changed since
// the last call. A reference that leads to no Text widget is skipped, so a row may lack its label
// or value.
void SetText(const ObjectRef& text, const std::string& content) {
    if (auto* t = WidgetOf<ui::Text>(text)) {
        t->content = content;
        t->style.fontId = AllLanguages::FontA(M::indexLanguage);
    }
}

void SetKey(const ObjectRef& text, const char* key) { SetText(text, AllLanguages::Text(key)); }

}  // namespace

// For a slider at 0.605 the product is about 60.500002. Scaled by 1e4, rounded and scaled back, it
// is exactly 60.5, which goes to the even 60. Without that step it would count as above the half
// and give 61.
int SensitivityFromSlider(float value) {
    const double hundredfold = std::round(static_cast<double>(value) * 100.0 * 1e4) / 1e4;
    return RoundToInt(hundredfold);
}

void MessageSetting::Awake() {
    BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    // ButtonCloseMessage only fires the closing trigger. The object is switched off when this
    // method is called by its name, so the dialog stays active while it closes.
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    // A button that the layout lacks is skipped. "ButtonQuitGame" leads to QuitGAME, which asks
    // the platform first, and not to the method that shares the button's name.
    const std::pair<const char*, void (MessageSetting::*)()> buttons[] = {
        {"ButtonLanguageSetting", &MessageSetting::ButtonLanguageClick},
        {"ButtonVolumeBG", &MessageSetting::ButtonVolumeBGClick},
        {"ButtonVolumeAT", &MessageSetting::ButtonVolumeATClick},
        {"ButtonReducedEffects", &MessageSetting::ButtonReducedEffects},
        {"ButtonSkyEffect", &MessageSetting::ButtonSkyEffect},
        {"ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy},
        {"ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld},
        {"ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy},
        {"ButtonQuitGame", &MessageSetting::QuitGAME},
        {"ButtonCloseSetting", &MessageSetting::ButtonCloseMessage},
    };
    // The handler is copied into the closure because the table is gone once Awake returns.
    for (const auto& [name, handler] : buttons)
        if (auto* b = ChildWidget<ui::Button>(&Object(), name)) b->onClick = [this, h = handler] { (this->*h)(); };
    if (auto* slider = WidgetOf<ui::Slider>(sliderSensitivity)) slider->onValueChanged = [this](float) { SliderSensitivity(); };
}

void MessageSetting::Update() {
    // OnEnable notes the frame of opening. If the dialog opens in frame 200, a back gesture still
    // reported in frame 200 is passed over, and one in frame 201 closes it.
    if (input_ && input_->HasGesture(Gesture::Back) && GetWorld().GetClock().FrameCount() != openedFrame_)
        ButtonCloseMessage();
}

void MessageSetting::OnEnable() { openedFrame_ = GetWorld().GetClock().FrameCount(); }

// Reads everything from Modules again, so it serves both for opening the dialog and for redrawing
// it after a language change.
void MessageSetting::StartShowMessage() {
    if (auto* flag = WidgetOf<ui::Image>(iconFlag)) flag->sprite = AllLanguages::IconLang(M::indexLanguage);
    SetKey(textTitle, "menuSetting");
    SetKey(textLanguage, "menuLanguage");
    SetKey(textBGMusic, "menuBGMusic");
    SetKey(textAGMusic, "menuActionSound");
    SetKey(textLevelEffect, "menuLevelEffect");
    SetKey(textSkyEffect, "menuSkyEffect");
    SetKey(textSensitivity, "menuSensitivity");
    SetKey(textCompetitor, "menuCompititor");
    SetKey(textCurvedWorld, "menuCurvedWorld");
    SetKey(textButtonPrivacyPolicy, "menuPrivacyPolicy");
    SetKey(textButtonQuitGame, "menuQuitGame");
    // The short name is shown as it stands, with no key lookup. The index is not checked here, so
    // indexLanguage must lie inside listLangShort.
    SetText(valueLanguage, AllLanguages::listLangShort[static_cast<std::size_t>(M::indexLanguage)]);
    SetKey(valueVolumeBG, OnOff(M::volumeBackground));
    SetKey(valueVolumeAT, OnOff(M::volumeAction));
    SetKey(valueReducedEffect, EffectLevel(M::reducedEffect));
    SetKey(valueSkyEffect, OnOff(M::skyEffect));
    SetKey(valueCountryEnemy, Competitor(M::countryEnemy));
    SetKey(valueCurvedWorld, OnOff(M::curvedWorld));
    // Reported as a change, this stores the same value again.
    if (auto* slider = WidgetOf<ui::Slider>(sliderSensitivity))
        slider->SetValue(static_cast<float>(M::valueSensitivity / 100.0));
}

// Takes no value, so a handler must have written its change to Modules before it calls this.
void MessageSetting::Finish() {
    M::SaveSettingValue();
    M::PlayAudioClipFree(M::audioButton, false);
}

// The sound comes first and is played even when there is no list to open. The hook that fills the
// rows is optional, and calling an empty std::function would throw.
void MessageSetting::ButtonLanguageClick() {
    M::PlayAudioClipFree(M::audioButton, false);
    GameObject* list = listLanguages.Get();
    if (!list) return;
    list->SetActive(true);
    FireUiTrigger(list, "TriOpen");
    if (startListLanguage) startListLanguage();
}

void MessageSetting::ButtonVolumeBGClick() {
    M::volumeBackground = M::volumeBackground == 1 ? 0 : 1;
    SetKey(valueVolumeBG, OnOff(M::volumeBackground));
    // The call is the same for on and off and carries no volume, so volumeBackground must already
    // hold the new value.
    M::PlayAudioClipLoop(M::audioBackgrond, mainCamera.Get());
    Finish();
}

void MessageSetting::ButtonVolumeATClick() {
    M::volumeAction = M::volumeAction == 1 ? 0 : 1;
    SetKey(valueVolumeAT, OnOff(M::volumeAction));
    Finish();
}

void MessageSetting::ButtonReducedEffects() {
    // High, low, medium, high: 0 -> 2 -> 1 -> 0.
    M::reducedEffect = M::reducedEffect == 2 ? 1 : M::reducedEffect == 1 ? 0 : 2;
    SetKey(valueReducedEffect, EffectLevel(M::reducedEffect));
    Finish();
}

void MessageSetting::ButtonSkyEffect() {
    // The sky's look follows the effects level; this row only shows its value.
    M::PlayAudioClipFree(M::audioButton, false);
}

// Does not go through Finish, because a drag reports many changes and each would click. The value
// is stored before the hook runs, since the hook gets no argument and reads it from Modules.
void MessageSetting::SliderSensitivity() {
    const auto* slider = WidgetOf<ui::Slider>(sliderSensitivity);
    if (!slider) return;
    M::valueSensitivity = SensitivityFromSlider(slider->Value());
    if (updateValueSensitivity) updateValueSensitivity();
    M::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    M::countryEnemy = M::countryEnemy == 0 ? 1 : 0;
    SetKey(valueCountryEnemy, Competitor(M::countryEnemy));
    Finish();
}

void MessageSetting::ButtonCurvedWorld() {
    M::curvedWorld = M::curvedWorld == 1 ? 0 : 1;
    SetKey(valueCurvedWorld, OnOff(M::curvedWorld));
    // Without a bending object in the scene the choice is still shown and saved.
    if (GameObject* bend = curvedWorld.Get()) bend->SetActive(M::curvedWorld == 1);
    Finish();
}

void MessageSetting::ButtonPrivacyPolicy() { platform_.OpenBrowser(CurrentDeployment().privacyPageUrl); }

void MessageSetting::QuitGAME() {
    // The closure holds its own copy of endApplication instead of `this`, so the platform's answer
    // does not depend on the dialog still existing.
    platform_.QuitM([end = endApplication] {
        if (end) end();
    });
}

void MessageSetting::ButtonQuitGame() {
    M::PlayAudioClipFree(M::audioButton, false);
    if (endApplication) endApplication();
}

void MessageSetting::ButtonCloseMessage() {
    M::PlayAudioClipFree(M::audioButton, false);
    FireUiTrigger(&Object(), "TriClose");
}

}  // namespace lw
