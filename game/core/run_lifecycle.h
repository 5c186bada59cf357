// The run lifecycle: reset, start, the save-me offer and revival, the
// not-enough-keys and first-failure dialogs, and game over with its banking,
// best score and next page. What it needs from the hero, track, widgets and
// pages goes through RunScene, which the integration fills and tests fake.
#pragma once

#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/core/object.h"
#include "game/core/modules_field_list.h"
#include "game/core/save_me_offer.h"

namespace lw {

enum class NextPage { none, highScore, openBox, achievement };

// The track's resume point as the track reports it.
struct TrackResumePoint {
    float sceneIndex = 0.0f;
    float runIndex = 0.0f;
    float depth = 0.0f;
    float groundHeight = 0.0f;
    std::string pendingCodes;  // chunk codes joined with ";"
};

// Every call defaults to nothing, so a test overrides only what it watches.
class RunScene {
public:
    virtual ~RunScene() = default;

    // Widgets and effects.
    virtual void SetText(GameObject& /*text*/, const std::string& /*value*/) {}
    virtual void SetImageEnabled(GameObject& /*image*/, bool /*enabled*/) {}
    virtual void FireTrigger(GameObject& /*animated*/, const std::string& /*trigger*/) {}
    virtual void PlayParticles(GameObject& /*effect*/) {}
    virtual void PlaySound(const AudioClipHandle& /*clip*/) {}

    // The other parts of the game.
    virtual void ResetMissions() {}
    virtual void ResetChallenge() {}
    virtual void LoadRivalList() {}
    virtual void ResetHighItems() {}
    virtual void ResetHeroItems() {}
    virtual void RestartHero() {}
    virtual void SetHeroRunning() {}
    virtual void RestartChaser() {}
    virtual void ClearAround(const Vec3& /*centre*/, float /*radius*/) {}
    virtual void SetupCharacterStart() {}
    virtual bool IsHeadStartButton(const GameObject& /*button*/) { return false; }
    virtual std::optional<TrackResumePoint> GetPointRunTerrain() { return std::nullopt; }
    // The main page's not-enough-keys texts: keys needed and keys owned.
    virtual void ShowNeedKeys(int /*needed*/, int /*owned*/) {}
    // CallStart of the page behaviour on the opened page's "MainCamera".
    virtual void CallStartPage(NextPage /*page*/, GameObject* /*pageCamera*/) {}
};

class RunLifecycle {
public:
    explicit RunLifecycle(RunScene& scene) : scene_(scene) {}

    // Modules' run values and the run HUD back to a new run; stops an offer
    // still counting down.
    void ResetGame();
    // The play transition has played: the intro begins.
    void StartMainGame();

    // Pays 2^timeSaveMe keys and revives; false (nothing paid) when the keys do
    // not suffice or the run has already been banked.
    bool HandleReborn();
    void RebornGame();
    // Banks the run once: later calls in the same run return NextPage::none.
    NextPage HandleGameOver();
    void ShowBonusFirst();
    void SetAllowHoverbike(bool valueSet);
    void UpdateIndexRunTerrain();
    // The pause dialog's quit: resume point, best score and coins, once per
    // run; the caller then brings the main page back to the menu.
    void QuitRunFromPause();

    // The save-me dialog. Opens only in `over`, outside an online race, for a
    // run not yet banked.
    bool OpenSaveMe();
    void SaveMeFixedStep();
    void ButtonSaveMeClick();
    void PanelOutsideClick();
    int SaveMePrice() const;
    const SaveMeOffer& Offer() const { return offer_; }
    int timeCooldown = 3;

    // The not-enough-keys dialog and the first-failure dialog.
    void BuyKeysApply();
    void BuyKeysCancel();
    void CloseBonusFirst();

    bool RunBanked() const { return runBanked_; }

private:
    // A run that ends without revival: the one-time bonus first, else game over.
    void Decline();
    void OpenPage(NextPage page);

    RunScene& scene_;
    SaveMeOffer offer_;
    bool runBanked_ = false;
};

}  // namespace lw
