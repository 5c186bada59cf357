// The mystery box page: boxes opened one at a time, each showing one random
// prize that is added at once, then the page that asked for it. A box bought
// in the shop opens without taking one of the boxes the player holds.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/progression/mystery_box_prize.h"

namespace lw {

class Input;

class PageOpenMysteryBox : public Behaviour {
public:
    std::vector<ItemBonusInformation> listItemBonus;  // one per prize kind, in kind order
    // The prize's parent (it pops open), the closed box, the burst and the
    // glow behind the prize: widgets of the page, reset for every box.
    ObjectRef containItemBonus, mysteryBox, effectExplosion, effectAura, itemBonus;
    ObjectRef textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f;
    const Input* input = nullptr;  // where the back key is read; none: no back key

    void Awake() override;
    void Update() override;

    // Prepares the page for one of the boxes the player holds.
    void CallStart();
    // Prepares it for a box just bought, which takes none of those held.
    void CallStartBought();
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap() { allowTap_ = true; }

    // The prize shown, kind -1 before it shows.
    int ShownKind() const { return shownKind_; }
    int ShownAmount() const { return shownAmount_; }

private:
    void Prepare(bool bought);
    void LeavePage();
    void Animate(float dt);

    bool openDone_ = false;
    bool allowTap_ = true;
    bool bought_ = false;
    float sinceOpen_ = -1.0f;   // seconds since the tap opened the box; -1: closed
    float sincePrize_ = -1.0f;  // seconds since the prize showed
    float idle_ = 0.0f;
    int shownKind_ = -1;
    int shownAmount_ = 0;
};

}  // namespace lw
