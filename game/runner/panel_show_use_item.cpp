// The timer panel's countdown, its close and the shift of the panels above
// it in the same column.
#include "game/runner/panel_show_use_item.h"

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/runner/hero_controller.h"

namespace lw {
namespace {

using M = Modules;

constexpr double kCloseTime = 0.3;

// Every open panel; asked each frame of a flight, so nothing is allocated.
template <typename Visit>
void ForEachPanel(Visit visit) {
    if (const GameObject* contain = M::containMesItems.Get())
        for (const ObjectRef& child : contain->Children())
            if (auto* panel = child && child->ActiveSelf() ? child->GetBehaviour<PanelShowUseItem>() : nullptr)
                visit(*panel);
}

HeroController* Hero() {
    GameObject* hero = M::mainCharacter.Get();
    return hero ? hero->GetBehaviour<HeroController>() : nullptr;
}

bool FlightPanel(TypeItems codeItem) { return codeItem == TypeItems::jetpack || codeItem == TypeItems::hoverbike; }

}  // namespace

PanelShowUseItem::PanelShowUseItem() { BindMethod("DestroyPanel", [this] { DestroyPanel(); }); }

void PanelShowUseItem::Start() {
    ResetTime(timeUseItem);
    if (GameObject* bar = M::GetChildObject(&Object(), "RunTime")) imgProgressBar_ = bar->Ref();
}

void PanelShowUseItem::ResetTime(Vec2 newTime) {
    timeUseItem = newTime;
    const float seconds = GetWorld().GetRandom().Range(newTime.x, newTime.y);
    cool.Start(M::SecondsToTimePerFrame(RoundToInt(seconds)));
    // A restart while closing keeps the panel and its power-up.
    CancelInvoke("DestroyPanel");
    handleContent = true;
}

void PanelShowUseItem::Reopen() { reopenedInFrame_ = GetWorld().GetClock().FrameCount(); }

bool PanelShowUseItem::Counts() const {
    if (FlightPanel(codeItemNow)) return true;
    return M::statusGame == StatusGame::play && !M::useJumper && !M::useRocket && !M::useCable;
}

void PanelShowUseItem::FixedUpdate() {
    // A revival or a new run resets the flags; the power-up is not ended here.
    // The menu counts too: a run quit from the pause never passes `over`.
    if (M::statusGame == StatusGame::over || M::statusGame == StatusGame::menu) {
        GetWorld().Destroy(&Object());
        return;
    }
    if (reopenedInFrame_ >= 0) {
        if (GetWorld().GetClock().FrameCount() == reopenedInFrame_) return;
        reopenedInFrame_ = -1;
        ResetTime(timeUseItem);
    }
    if (cool.Done()) {
        ShowFill(0.0f);
        if (!IsInvoking("DestroyPanel")) SetClosePanel();
        return;
    }
    if (Counts()) cool.Step();
    ShowFill(cool.FractionLeft());
}

void PanelShowUseItem::ShowFill(float fill) {
    if (auto* bar = WidgetOf<ui::Image>(imgProgressBar_)) bar->fillAmount = fill;
}

void PanelShowUseItem::SetClosePanel() {
    FireUiTrigger(&Object(), "TriClose");
    Invoke("DestroyPanel", kCloseTime);
}

void PanelShowUseItem::EndPowerUp() {
    HeroController* hero = Hero();
    if (!hero) return;
    switch (codeItemNow) {
        case TypeItems::sneaker: hero->RemovePowerItem(); break;
        case TypeItems::magnet: hero->RemoveMagnetItem(true); break;
        case TypeItems::xpoint: hero->RemoveXPointItem(); break;
        case TypeItems::hoverboard: hero->RemoveSkisItem(true); break;
        default: break;  // the flights end when the hero comes down
    }
}

void PanelShowUseItem::DestroyPanel() {
    if (handleContent) EndPowerUp();
    ForEachPanel([this](PanelShowUseItem& other) {
        if (&other == this || other.numberSlot % 2 != numberSlot % 2 || other.numberSlot <= numberSlot) return;
        other.numberSlot -= 2;
        if (auto* widget = WidgetOf<ui::Widget>(&other.Object()))
            widget->position = M::TimerPanelPosition(other.numberSlot);
    });
    Object().SetActive(false);  // hidden, to be opened again by the next pickup
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    cool.Finish();
}

bool PanelShowUseItem::IsShowing(TypeItems codeItem) {
    bool showing = false;
    ForEachPanel([&](const PanelShowUseItem& panel) { showing = showing || panel.codeItemNow == codeItem; });
    return showing;
}

void PanelShowUseItem::RemoveAll(TypeItems codeItem, bool handleContentInput) {
    ForEachPanel([&](PanelShowUseItem& panel) {
        if (panel.codeItemNow == codeItem) panel.RemovePanel(handleContentInput);
    });
}

namespace {

ItemTimerPanel& AddUseItemPanel(GameObject& panel) { return panel.AddBehaviour<PanelShowUseItem>(); }

// Sneakers, magnet, multiplier, hoverboard, jetpack or cable ride: a flight
// replaces the other, so five at once.
constexpr int kMostPanelsAtOnce = 5;

}  // namespace

void ShowItemPanel(TypeItems codeItem, int icon) {
    const auto index = static_cast<std::size_t>(icon);
    M::SetPanelShowItem(codeItem, index < M::listIconItem.size() ? M::listIconItem[index] : PictureHandle(),
                        AddUseItemPanel);
}

void PrepareItemPanels() { M::PrepareTimerPanels(AddUseItemPanel, kMostPanelsAtOnce); }

}  // namespace lw
