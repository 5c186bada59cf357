// HUD feedback: power-up timer panels in their two columns, point effects,
// the bonus-road and race banners, and reward grants with their panel.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/rounding.h"
#include "game/core/saturating.h"
#include "game/core/widget_template.h"

namespace lw {
namespace {

// The run-start item buttons show the stock they can spend.
void ReCreateMainPageItems() {
    if (PageMainGame* page = FindMainPage(World::Current())) page->ReCreateButtonItemBuys();
}

using M = Modules;

// A "+N" effect: hidden once its time is up and kept under its container for
// the next one, so a pickup in play makes no new widgets.
class PointEffect : public Behaviour {
public:
    void Awake() override { BindMethod("HidePointEffect", [this] { Object().SetActive(false); }); }
};

GameObject* HiddenPointEffect(const GameObject& parent) {
    for (const ObjectRef& ref : parent.Children())
        if (GameObject* child = ref.Get(); child && !child->ActiveSelf() && child->GetBehaviour<PointEffect>())
            return child;
    return nullptr;
}

// Stands in for the runner's panel until it provides its own: it holds the
// slot and the item, so the slot rules work, but counts nothing down.
class ShownTimerPanel final : public ItemTimerPanel {
public:
    void ResetTime(Vec2 range) override { timeUseItem = range; }
};

// Column x and row height of the timer panels inside the HUD's container,
// which spans the screen's width: each column hugs its own edge (the right
// panel template is anchored to the right), clear of the lanes.
constexpr float kLeftColumnX = 8.0f;
constexpr float kRightColumnX = -8.0f;
constexpr float kRowHeight = 60.0f;

ui::Text* TextAt(GameObject* parent, std::size_t index) {
    return parent ? WidgetOf<ui::Text>(parent->Child(index)) : nullptr;
}

void ShowText(ui::Text* text, const std::string& content) {
    if (!text) return;
    text->content = content;
    text->style.fontId = LanguageFontId(false);
}

void SetEndColor(ui::Text* text, const Color& colour) {
    if (!text) return;
    if (!text->gradient) text->gradient = Gradient{};
    text->gradient->bottom = colour;
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

int ChooseSlot(const GameObject& contain) {
    const bool itemsHeld = M::totalHeadStart != 0 || M::totalScoreBooster != 0;
    // Kept, with room for more panels than are ever out: a pickup during a
    // run allocates nothing.
    static std::vector<int> taken = [] {
        std::vector<int> room;
        room.reserve(16);
        return room;
    }();
    taken.clear();
    for (const ObjectRef& child : contain.Children())
        if (const auto* panel = child && child->ActiveSelf() ? child->GetBehaviour<ItemTimerPanel>() : nullptr)
            taken.push_back(panel->numberSlot);
    int slot = itemsHeld ? 1 : 0;
    if (taken.empty()) return slot;
    std::sort(taken.begin(), taken.end());
    for (int s = 0; s <= taken.back() + 2; ++s) {
        if (itemsHeld && s % 2 == 0) continue;  // the left column sits under the run-start buttons
        if (!std::binary_search(taken.begin(), taken.end(), s)) return s;
    }
    return slot;
}

// A stock after a reward: the cap limits only what is added, so a stock
// already above it (an older, larger cap) is never shrunk.
int AddCapped(int stock, int amount, int cap) {
    const long long sum = static_cast<long long>(stock) + amount;
    return std::max(stock, static_cast<int>(std::min<long long>(sum, cap)));
}

bool InColumn(const ItemTimerPanel& panel, bool left, ModulesFeedback::AddTimerPanel addPanel) {
    return panel.madeBy == addPanel && (panel.numberSlot % 2 == 0) == left;
}

// A hidden panel of the column's side made by `addPanel`, to open again
// rather than build the layout anew: one shown before first, a prepared one
// only where a new one would have been built.
ItemTimerPanel* ClosedPanel(const GameObject& contain, bool left, ModulesFeedback::AddTimerPanel addPanel) {
    for (const bool prepared : {false, true})
        for (const ObjectRef& child : contain.Children()) {
            auto* panel = child && !child->ActiveSelf() ? child->GetBehaviour<ItemTimerPanel>() : nullptr;
            if (panel && InColumn(*panel, left, addPanel) && panel->prepared == prepared) return panel;
        }
    return nullptr;
}

// A new panel for the column's side, built from its layout template.
ItemTimerPanel* NewPanel(GameObject& contain, bool left, ModulesFeedback::AddTimerPanel addPanel) {
    GameObject* copy = CopyWidgetTemplate(left ? M::panelShowEatItemsLeft : M::panelShowEatItemsRight, &contain);
    if (!copy) return nullptr;
    ItemTimerPanel& panel = addPanel ? addPanel(*copy) : copy->AddBehaviour<ShownTimerPanel>();
    panel.madeBy = addPanel;
    return &panel;
}

void OpenPanel(ItemTimerPanel& panel, int slot, TypeItems codeItem, const PictureHandle& icon) {
    GameObject* copy = &panel.Object();
    if (auto* widget = WidgetOf<ui::Widget>(copy)) widget->position = ModulesFeedback::TimerPanelPosition(slot);
    panel.numberSlot = slot;
    panel.codeItemNow = codeItem;
    panel.timeUseItem = M::GetTimeItemUse(codeItem);
    if (auto* image = ChildWidget<ui::Image>(copy, "Icon")) image->sprite = icon;
    if (auto* bar = ChildWidget<ui::Image>(copy, "RunTime")) bar->fillAmount = 1.0f;
    if (auto* number = ChildWidget<ui::Text>(copy, "Number"))
        number->content = codeItem == TypeItems::hoverboard ? std::to_string(M::totalSkis - 1) : "";
    FireUiTrigger(copy, "TriOpen");
}

}  // namespace

Vec2 ModulesFeedback::TimerPanelPosition(int numberSlot) {
    return Vec2(numberSlot % 2 == 0 ? kLeftColumnX : kRightColumnX, float(numberSlot / 2) * kRowHeight);
}

void ModulesFeedback::SetPanelShowItem(TypeItems codeItem, const PictureHandle& icon, AddTimerPanel addPanel) {
    GameObject* contain = M::containMesItems.Get();
    if (!contain) return;
    for (const ObjectRef& child : contain->Children()) {
        auto* panel = child && child->ActiveSelf() ? child->GetBehaviour<ItemTimerPanel>() : nullptr;
        if (!panel || panel->codeItemNow != codeItem) continue;
        if (auto* animator = child->GetBehaviour<UiAnimator>()) {
            animator->ResetTrigger("TriOpen");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriOpen");
        }
        panel->ResetTime(M::GetTimeItemUse(codeItem));
        return;
    }
    const int slot = ChooseSlot(*contain);
    const bool left = slot % 2 == 0;
    if (ItemTimerPanel* closed = ClosedPanel(*contain, left, addPanel)) {
        // A prepared panel acts as if just made: its start counts the time.
        const bool fresh = std::exchange(closed->prepared, false);
        if (fresh) closed->GetWorld().Renew(closed->Object());
        closed->Object().SetActive(true);
        OpenPanel(*closed, slot, codeItem, icon);
        if (!fresh) closed->Reopen();
        return;
    }
    if (ItemTimerPanel* panel = NewPanel(*contain, left, addPanel)) OpenPanel(*panel, slot, codeItem, icon);
}

void ModulesFeedback::PrepareTimerPanels(AddTimerPanel addPanel, int perSide) {
    GameObject* contain = M::containMesItems.Get();
    if (!contain) return;
    for (const bool left : {true, false}) {
        int have = 0;
        for (const ObjectRef& child : contain->Children())
            if (const auto* panel = child ? child->GetBehaviour<ItemTimerPanel>() : nullptr;
                panel && InColumn(*panel, left, addPanel))
                ++have;
        for (; have < perSide; ++have) {
            ItemTimerPanel* panel = NewPanel(*contain, left, addPanel);
            if (!panel) return;
            panel->numberSlot = left ? 0 : 1;
            panel->prepared = true;
            panel->Object().SetActive(false);
        }
    }
}

void ModulesFeedback::ShowPanelEffectAddPoint(int pointAdd, const Vec3& location, GameObject* parent,
                                              float timeDestroy) {
    GameObject* copy = parent ? HiddenPointEffect(*parent) : nullptr;
    if (copy) {
        copy->SetActive(true);
    } else {
        copy = CopyWidgetTemplate(M::panelEffectAddPoint, parent);
        if (!copy) return;
        copy->AddBehaviour<PointEffect>();
    }
    copy->SetLocalPosition(location);
    if (auto* widget = WidgetOf<ui::Widget>(copy)) widget->position = Vec2(location.x, location.y);
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (auto* text = ChildWidget<ui::Text>(copy, "TextXPoint")) text->content = "+" + std::to_string(pointAdd);
#pragma GCC diagnostic pop
    auto* effect = copy->GetBehaviour<PointEffect>();
    effect->CancelInvoke("HidePointEffect");
    effect->Invoke("HidePointEffect", timeDestroy);
}

void ModulesFeedback::ShowMessageBonusRoad(int typeMessage) {
    GameObject* banner = M::panelTextEffectBonus.Get();
    if (!banner) return;
    banner->SetActive(true);
    GameObject* lines = banner->Child(1);
    const Color orange{1.0f, 0.59f, 0.0f, 1.0f};
    ShowText(TextAt(lines, 0), Localised("playBonus"));
    ShowText(TextAt(lines, 1), Localised("playRoad"));
    SetEndColor(TextAt(lines, 0), orange);
    SetEndColor(TextAt(lines, 1), orange);
    if (auto* animator = banner->GetBehaviour<UiAnimator>()) animator->Play("TextEffectBonusRoadRun");
    M::oldTypeMessage = typeMessage;
}

void ModulesFeedback::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    GameObject* banner = M::panelTextEffectWinLose.Get();
    if (!banner) return;
    banner->SetActive(true);
    GameObject* lines = banner->Child(1);
    ui::Text* headline = TextAt(lines, 0);
    const bool lost = typeMessage == 1;
    ShowText(headline, Localised(lost ? "playYouLose" : "playYouWin"));
    SetEndColor(headline, lost ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(0.0f, 1.0f, 0.0f, 1.0f));
    const bool grant = !textTitle.empty() && valueBonus >= 1;
    SetActive(lines ? lines->Child(1) : nullptr, grant);
    SetActive(lines ? lines->Child(2) : nullptr, grant);
    if (grant) {
        ShowText(TextAt(lines, 1), textTitle);
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        ShowText(TextAt(lines, 2), "+" + std::to_string(valueBonus) + " " + Localised("playCoins"));
#pragma GCC diagnostic pop
        M::totalCoin = SaturatingAdd(M::totalCoin, valueBonus);
        M::SaveCoin();
    }
    if (auto* animator = banner->GetBehaviour<UiAnimator>()) animator->Play("TextEffectWinLoseRun");
}

void ModulesFeedback::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                             const Vec3& /*pointShow*/) {
    if (indexBonus < kRewardCoins || indexBonus > kRewardScoreBoosters) {
        LogWarn("reward of unknown kind " + std::to_string(indexBonus) + " ignored");
        return;
    }
    GameObject* panel = M::panelBonus.Get();
    GameObject* contents = panel ? panel->Child(1) : nullptr;
    SetActive(panel, true);
    SetActive(contents ? contents->Child(2) : nullptr, !title.empty());
    if (!title.empty()) ShowText(TextAt(contents, 2), title);
    switch (indexBonus) {
        case kRewardCoins:
            valueBonus = RoundToInt(double(std::max(valueBonus, 100)) / 100.0) * 100;
            M::totalCoin = AddCapped(M::totalCoin, valueBonus, std::numeric_limits<int>::max());
            M::SaveCoin();
            break;
        case kRewardKeys:
            M::totalKey = AddCapped(M::totalKey, valueBonus, std::numeric_limits<int>::max());
            M::SaveKey();
            break;
        case kRewardHoverboards:
            M::totalSkis = AddCapped(M::totalSkis, valueBonus, M::maxHoverboard);
            M::SaveSkis();
            break;
        case kRewardHeadStarts:
            M::totalHeadStart = AddCapped(M::totalHeadStart, valueBonus, M::maxHeadstart);
            M::SaveHeadStart();
            ReCreateMainPageItems();
            break;
        case kRewardScoreBoosters:
            M::totalScoreBooster = AddCapped(M::totalScoreBooster, valueBonus, M::maxScorebooster);
            M::SaveScoreBooster();
            ReCreateMainPageItems();
            break;
    }
    const auto icon = static_cast<std::size_t>(indexBonus);
    if (auto* image = contents ? WidgetOf<ui::Image>(contents->Child(0)) : nullptr)
        image->sprite = icon < M::listIconBonus.size() ? M::listIconBonus[icon] : "";
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (auto* amount = TextAt(contents, 1)) amount->content = "x" + std::to_string(valueBonus);
#pragma GCC diagnostic pop
}

}  // namespace lw
