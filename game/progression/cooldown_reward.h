// The menu's free-key and free-hoverboard dialogs: a cool-down whose start is
// stored, a ring that fills as it runs, and a claim once it has run out that
// restarts it and asks for a rewarded video; the video's earned result pays
// the claimed reward once (Modules.RewardKeysSkis).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/progression/cooldown_timer.h"

namespace lw {

class Input;
class PlatformServices;

class CooldownReward : public Behaviour {
public:
    int secondsCooldown = 15;
    ObjectRef runProgress, textNumMenu, messageBox, textTitle, textInfo, textStatus;
    const Input* input = nullptr;  // the back key closes the open dialog

    void Awake() override;
    void Update() override;

    void ShowMessageBox();
    void UpdateTime();
    void ButtonCloseClick();
    void ButtonViewAdsClick();
    // The rewarded video's answer to this dialog's claim.
    void CallReward(bool obj);

    float Fill() const;

protected:
    struct Reward {
        const char* prefix;     // the stored timer: "GetKey", "GetSkis"
        const char* grant;      // Modules.itemBonusViewAds: "Key", "Skis"
        std::string_view video; // what the rewarded video is asked for
        const char* titleKey;
        const char* infoKey;
        int* stock;             // forfeited when the clock was set far back
        void (*save)();
    };
    CooldownReward(PlatformServices& platform, Reward reward) : platform_(platform), reward_(reward) {}

private:
    void SetStatus(bool ready);

    PlatformServices& platform_;
    Reward reward_;
    bool allowClick_ = false;
};

class CooldownKey : public CooldownReward {
public:
    explicit CooldownKey(PlatformServices& platform);
};

class CooldownSkis : public CooldownReward {
public:
    explicit CooldownSkis(PlatformServices& platform);
};

}  // namespace lw
