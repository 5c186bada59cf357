// The run lifecycle: reset, start, the save-me offer and revival, the
// not-enough-keys and first-failure dialogs, and game over with its banking,
// best score and next page. The hero, chaser, track and online pages are
// reached through the scene's ports; the widgets and dialogs directly.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/core/object.h"
#include "game/core/modules_field_list.h"
#include "game/core/run_widgets.h"
#include "game/core/save_me_offer.h"

namespace lw {

enum class NextPage { none, highScore, openBox, achievement };

class PageMainGame;

class RunLifecycle {
public:
    // `page` owns it and plays the intro; none in tests of the lifecycle alone.
    explicit RunLifecycle(PageMainGame* page = nullptr) : page_(page) {}

    RunWidgets& Widgets() { return widgets_; }
    // The page the last game over opened, for the driver.
    NextPage LastPage() const { return lastPage_; }
    void ClearLastPage() { lastPage_ = NextPage::none; }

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

    PageMainGame* page_;
    RunWidgets widgets_;
    NextPage lastPage_ = NextPage::none;
    SaveMeOffer offer_;
    bool runBanked_ = false;
};

}  // namespace lw
