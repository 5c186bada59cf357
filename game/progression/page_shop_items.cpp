// The shop page's behaviour: opening, texts, tabs and navigation.
#include "game/progression/page_shop_items.h"

#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/layout_loader.h"
#include "game/core/effect_up_score.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/language/all_languages.h"
#include "game/online/page_texts.h"
#include "game/progression/shop_items.h"

namespace lw {

using M = Modules;
using namespace online;

// Fills the shop when it opens and carries out its tab and navigation buttons. CallStart is the
// entry point: it writes the texts, the totals and both sets of rows from the current Modules
// values, then shows the items tab. The tab buttons go through SelectTab, which keeps exactly one
// of the two panels shown. The ways out hide the shop before the next page is started, and the
// back key takes the same path as the home button.
void PageShopItems::Update() {
    if (input && input->HasGesture(Gesture::Back)) ButtonGoHomeClick();
}

void PageShopItems::CallStart() {
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    if (GameObject* score = textHighScore.Get())
        if (auto* effect = score->GetBehaviour<EffectUpScore>()) effect->StartEffect(M::totalScore);
    // Only the upgrade rows are loaded here; the single-use rows were already reloaded by
    // ChangeAllLanguage above.
    for (const ObjectRef& row : upgradeRows)
        if (GameObject* o = row.Get())
            if (auto* controller = o->GetBehaviour<UpgradesController>()) controller->LoadDataNow();
    SelectTab(true);
}

void PageShopItems::UpdateCoins() { SetText(textCoin, std::to_string(M::totalCoin)); }
void PageShopItems::UpdateKeys() { SetText(textKey, std::to_string(M::totalKey)); }

void PageShopItems::ChangeAllLanguage() {
    for (const auto& [label, key] : titles) SetLocalised(label, key);
    for (const auto& [label, key] : notes) {
        SetLocalised(label, key);
        // Set after the text, so that font B is the one the note ends up with.
        if (auto* text = WidgetOf<ui::Text>(label)) text->style.fontId = AllLanguages::FontB(M::indexLanguage);
    }
    for (const auto& [label, key] : upgradeNotes) {
        // The note is two texts joined by a space: the sentence shared by the upgrades, then the
        // power-up's own name.
        SetText(label, AllLanguages::Get("shopDetailUpgrades", M::indexLanguage) + " " + AllLanguages::Get(key, M::indexLanguage));
        if (auto* text = WidgetOf<ui::Text>(label)) text->style.fontId = AllLanguages::FontB(M::indexLanguage);
    }
    for (const ObjectRef& line : listSingleItems)
        if (GameObject* o = line.Get())
            if (auto* controller = o->GetBehaviour<BuyItemController>()) controller->LoadDataNow();
}

void PageShopItems::SelectTab(bool items) {
    SetShown(panelBuyItem, items);
    // Hidden rows take no touches through the panel over them.
    SetShown(panelUpgrades, !items);
    // Without a styles file the panels have still switched; only the tabs' look stays as it was.
    if (stylesFile.empty()) return;
    if (auto* tab = WidgetOf<ui::Button>(tabBuyItem)) ui::ApplyLayoutStyle(*tab, stylesFile, items ? "tabSelected" : "tab");
    if (auto* tab = WidgetOf<ui::Button>(tabUpgrades)) ui::ApplyLayoutStyle(*tab, stylesFile, items ? "tab" : "tabSelected");
}

void PageShopItems::ButtonBuyItemClick() {
    PlayButtonSound();
    SelectTab(true);
}

void PageShopItems::ButtonUpgradesClick() {
    PlayButtonSound();
    SelectTab(false);
}

void PageShopItems::ButtonPlayClick() {
    M::PlayAudioClipFree(M::audioTapPlay, false);
    // Set before the main page is called back, so that the flag is already there when that page
    // starts.
    M::autoTapPlay = true;
    SetShown(M::containShopItem, false);
    ReturnToMainPage(GetWorld(), true);
}

void PageShopItems::ButtonGoHomeClick() {
    PlayButtonSound();
    SetShown(M::containShopItem, false);
    ReturnToMainPage(GetWorld(), false);
}

void PageShopItems::ButtonRankClick() {
    PlayButtonSound();
    GameObject* page = M::containAchievement.Get();
    if (!page) return;  // no leaderboard in this scene: stay here
    SetShown(M::containShopItem, false);
    // The page is made active before its start is called through the port, and the start is
    // skipped if the camera or the port is absent.
    page->SetActive(true);
    ScenePorts* ports = CurrentPorts();
    if (GameObject* camera = M::GetChildObject(page, "MainCamera"); camera && ports && ports->callStartPage)
        ports->callStartPage(*camera);
}

}  // namespace lw
