// The settings dialog: the player's eight settings, each a row with its
// label and value, the privacy page and quitting. A change is written into
// Modules, shown, applied and saved at once; the dialog keeps no state.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace lw {

class Input;
class PlatformServices;

// The slider's position as the stored setting: the hundredfold, rounded to
// the nearest integer with halves to even. The hundredfold is first taken to
// four decimals, so a slider at 0.605 (which a float holds as 0.60500002)
// counts as the half it shows.
int SensitivityFromSlider(float value);

class MessageSetting : public Behaviour {
public:
    // `input`: where the back key is read (none: no back key).
    MessageSetting(PlatformServices& platform, const Input* input) : platform_(platform), input_(input) {}

    // Scene references: value texts, the flag, the slider, the language list,
    // the world-bending object, the label texts and the music's camera.
    ObjectRef valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
        valueCurvedWorld;
    ObjectRef iconFlag, sliderSensitivity, listLanguages, curvedWorld, mainCamera;
    ObjectRef textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect, textSensitivity,
        textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;
    // Prepares the language list over this dialog (its StartShowMessage).
    std::function<void()> startListLanguage;
    // The swipe thresholds follow Modules::valueSensitivity.
    std::function<void()> updateValueSensitivity;
    // Ends the application.
    std::function<void()> endApplication;

    void Awake() override;
    void OnEnable() override;
    void Update() override;  // the back key closes

    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void ButtonSkyEffect();
    void SliderSensitivity();
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonPrivacyPolicy();
    // Through the host, which answers with its quit callback.
    void QuitGAME();
    // At once.
    void ButtonQuitGame();
    void ButtonCloseMessage();

private:
    void Finish();  // save, then the button sound
    PlatformServices& platform_;
    const Input* input_;
    long openedFrame_ = -1;  // the back press that opened the dialog must not close it
};

}  // namespace lw
