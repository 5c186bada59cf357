// The shop page: coins, keys and best score, the two tabs (single-use items
// over the upgrades), the labels of every row in the current language, and
// the way back to the menu, a new run or the leaderboard.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace lw {

class Input;

class PageShopItems : public Behaviour {
public:
    const Input* input = nullptr;  // where the back key is read; none: no back key
    std::string stylesFile;        // the tabs' styles; none: the tabs keep their look

    ObjectRef textKey, textCoin, textHighScore;
    ObjectRef panelBuyItem, panelUpgrades;
    ObjectRef tabBuyItem, tabUpgrades;
    // Labels and the key of their text: titles in font A, notes in font B.
    std::vector<std::pair<ObjectRef, std::string>> titles, notes;
    // An upgrade's note: "lasts longer with each level:" and its power-up's name.
    std::vector<std::pair<ObjectRef, std::string>> upgradeNotes;
    std::vector<ObjectRef> listSingleItems;  // the rows' count lines (BuyItemController)
    std::vector<ObjectRef> upgradeRows;      // the rows' UpgradesController

    void Update() override;

    void CallStart();
    void UpdateCoins();
    void UpdateKeys();
    void ChangeAllLanguage();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

private:
    void SelectTab(bool items);
};

}  // namespace lw
