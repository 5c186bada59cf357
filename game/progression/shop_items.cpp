// Buying from the shop's rows: the purchase rule of shop_prices applied to
// the Modules totals, each change saved at once, and a failure shown on the
// row's own label for 1.0 s.
#include "game/progression/shop_items.h"

#include <algorithm>
#include <optional>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "game/online/page_texts.h"
#include "game/progression/shop_prices.h"

namespace lw {

using M = Modules;
using namespace online;

namespace {

constexpr double kMessageSeconds = 1.0;

// Looks the text up under M::indexLanguage at each call, so text written after a language change
// is in the new language.
const std::string& Localised(std::string_view key) { return AllLanguages::Get(key, M::indexLanguage); }

void SetFontB(const ObjectRef& label) {
    if (auto* text = WidgetOf<ui::Text>(label)) text->style.fontId = AllLanguages::FontB(M::indexLanguage);
}

// A label without a Text widget gives opaque white, so there is still a colour to restore.
Vec4 ColourOf(const ObjectRef& label) {
    const auto* text = WidgetOf<ui::Text>(label);
    return text ? text->style.color : Vec4(1.0f);
}

// Points at the live Modules totals rather than copying them: a write through `count` changes the
// total itself, and `save` must follow it.
struct SingleItem {
    int* count;
    const int* cap;
    void (*save)();
};

// Covers only codes with both a count and a cap. Coins (0), keys (1) and the box (3) yield none,
// so callers handle those codes themselves.
std::optional<SingleItem> Stock(int codeItem) {
    switch (codeItem) {
        case 2: return SingleItem{&M::totalSkis, &M::maxHoverboard, &M::SaveSkis};
        case 4: return SingleItem{&M::totalHeadStart, &M::maxHeadstart, &M::SaveHeadStart};
        case 5: return SingleItem{&M::totalScoreBooster, &M::maxScorebooster, &M::SaveScoreBooster};
        default: return std::nullopt;
    }
}

struct Upgrade {
    int* level;
    void (*save)();
};

// These codes are numbered apart from Stock's: 2 is the magnet level here but the skis count
// there.
std::optional<Upgrade> UpgradeOf(int codeItem) {
    switch (codeItem) {
        case 0: return Upgrade{&M::levelUpgradeRocket, &M::SaveLevelRocket};
        case 1: return Upgrade{&M::levelUpgradePower, &M::SaveLevelPower};
        case 2: return Upgrade{&M::levelUpgradeMagnet, &M::SaveLevelMagnet};
        case 3: return Upgrade{&M::levelUpgradeXPoint, &M::SaveLevelXPoint};
        case 4: return Upgrade{&M::levelUpgradeCable, &M::SaveLevelCable};
        case 5: return Upgrade{&M::levelUpgradeSkis, &M::SaveLevelSkis};
        default: return std::nullopt;
    }
}

}  // namespace

// Coins and keys are answered before Stock, which does not know them. The box and unknown codes
// give null, so check before dereferencing.
int* SingleItemCount(int codeItem) {
    if (codeItem == 0) return &M::totalCoin;
    if (codeItem == 1) return &M::totalKey;
    const auto stock = Stock(codeItem);
    return stock ? stock->count : nullptr;
}

// Code 3 must be tested first: it has no count and would otherwise end as an empty line, as
// unknown codes do.
std::string SingleItemLine(int codeItem) {
    if (codeItem == 3) return Localised("shopUseRight");
    const int* count = SingleItemCount(codeItem);
    return count ? Localised("shopTotal") + " " + std::to_string(*count) : std::string();
}

void BuyItemController::LoadDataNow() {
    SetFontB(textTotal);
    SetText(textTotal, SingleItemLine(codeItem));
}

// The name must match the string Fail gives to Invoke and CancelInvoke, or the message would not
// be taken back.
void ButtonBuyItem::Awake() { BindMethod("ReturnValueTotal", [this] { ReturnValueTotal(); }); }

// Taken once, before a failure can recolour the label; read later, it could record the error
// colour as the original.
void ButtonBuyItem::Start() { originColorNote_ = ColourOf(textNote); }

void ButtonBuyItem::ButtonClick() {
    SetFontB(textNote);
    PlayButtonSound();
    if (codeItem == 3) {
        // The box has no stock, so it is bought as count 0 with no cap; the only refusal left is
        // too few coins, and the returned count is ignored.
        const Purchase bought = BuyOne(M::totalCoin, costItem, 0, -1);
        if (bought.result != PurchaseResult::bought) return Fail("shopNotEnough");
        M::totalCoin = bought.coins;
        M::SaveCoin();
        SetText(textCoin, std::to_string(M::totalCoin));
        if (openBox) openBox();
        return;
    }
    const auto stock = Stock(codeItem);
    if (!stock) return;
    // With 500 coins, a cost of 300 and 2 held of at most 5, this gives 200 coins and a count of
    // 3. Nothing in Modules changes until both refusals are ruled out.
    const Purchase bought = BuyOne(M::totalCoin, costItem, *stock->count, *stock->cap);
    if (bought.result == PurchaseResult::notEnough) return Fail("shopNotEnough");
    if (bought.result == PurchaseResult::atCap) return Fail("shopMaxNumber");
    M::totalCoin = bought.coins;
    M::SaveCoin();
    SetText(textCoin, std::to_string(M::totalCoin));
    *stock->count = bought.count;
    stock->save();
    // A restore still pending would put back the old count.
    CancelInvoke("ReturnValueTotal");
    // The cancelled restore would also have reset the colour, so a purchase within a second of a
    // failure must do it here.
    SetTextColour(textNote, originColorNote_);
    SetText(textNote, SingleItemLine(codeItem));
}

void ButtonBuyItem::Fail(const std::string& key) {
    SetText(textNote, Localised(key));
    SetTextColour(textNote, colorNotCoin);
    // The message lasts its full second after the latest failure.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", kMessageSeconds);
}

// Rebuilds the line from the live count instead of a remembered text, so a total changed during
// the message shows correctly.
void ButtonBuyItem::ReturnValueTotal() {
    SetFontB(textNote);
    SetText(textNote, SingleItemLine(codeItem));
    SetTextColour(textNote, originColorNote_);
}

int* UpgradeLevel(int codeItem) {
    const auto upgrade = UpgradeOf(codeItem);
    return upgrade ? upgrade->level : nullptr;
}

void UpgradesController::Start() {
    LoadDataNow();
    SetShown(textNote, false);
}

// Reads the level afresh, so it serves both the first display and the refresh after a purchase. An
// unknown code leaves the row as it was.
void UpgradesController::LoadDataNow() {
    const int* level = UpgradeLevel(codeItem);
    if (!level) return;
    SetText(textCost, std::to_string(UpgradePrice(*level, static_cast<std::int64_t>(maxCost))));
    // Level 3 of 6 fills half the bar. The divisor is at least 1, so a zero maximum cannot divide
    // by zero.
    if (auto* bar = WidgetOf<ui::Image>(progressBox))
        bar->fillAmount = std::clamp(float(*level) / float(std::max(M::maxLevelItem, 1)), 0.0f, 1.0f);
}

void ButtonUpgradesItem::Awake() { BindMethod("ReturnValueTotal", [this] { ReturnValueTotal(); }); }

void ButtonUpgradesItem::Start() { originColorNote_ = ColourOf(textNote); }

void ButtonUpgradesItem::ButtonClick() {
    // ShowError does not set the font, so it is set before any refusal can be shown.
    SetFontB(textNote);
    PlayButtonSound();
    const auto upgrade = UpgradeOf(codeItem);
    if (!upgrade) return;
    const GameObject* rowObject = row.Get();
    const auto* controller = rowObject ? rowObject->GetBehaviour<UpgradesController>() : nullptr;
    // The ceiling comes from the row's controller, so the charge matches the price that
    // LoadDataNow displays; without a row the controller's own default applies.
    const auto maxCost = static_cast<std::int64_t>(controller ? controller->maxCost : 256000.0f);
    // The level plays the part of the count: at level 3 with 5000 coins the price is 4000, leaving
    // 1000 coins and level 4.
    const Purchase bought = BuyOne(M::totalCoin, UpgradePrice(*upgrade->level, maxCost), *upgrade->level, M::maxLevelItem);
    if (bought.result == PurchaseResult::notEnough) return ShowError(Localised("shopNotEnough"));
    if (bought.result == PurchaseResult::atCap) return ShowError(Localised("shopMaxLevel"));
    M::totalCoin = bought.coins;
    M::SaveCoin();
    SetText(textCoin, std::to_string(M::totalCoin));
    *upgrade->level = bought.count;
    upgrade->save();
    // Must come after the level is raised, since the row computes its next price and bar from it.
    if (GameObject* o = row.Get())
        if (auto* rowController = o->GetBehaviour<UpgradesController>()) rowController->LoadDataNow();
}

// Hides the level bar while the note shows; ReturnValueTotal reverses the swap.
void ButtonUpgradesItem::ShowError(const std::string& text) {
    SetShown(progressBox, false);
    SetShown(textNote, true);
    SetText(textNote, text);
    SetTextColour(textNote, colorError);
    // With errors at 0.0 and 0.6 s the bar returns at 1.6 s; the first timer would otherwise cut
    // the second message short.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", kMessageSeconds);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    SetShown(progressBox, true);
    SetShown(textNote, false);
    SetText(textNote, "");
    SetTextColour(textNote, originColorNote_);
}

}  // namespace lw
