// Spending a head start or a score booster at the start of a run.
#include "game/core/button_item_buy.h"

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/scene_ports.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"

namespace lw {
namespace {

using M = Modules;

}  // namespace

// Handles a press on a run-start item button. ClickButton picks the stock, the item type and the
// save function from codeItem, then takes one item, saves, redraws the number and hands the item
// to the current ports. AddForeDown, PlayAudioShow and DeactiveBox are bound by name here, so they
// can also be started without a direct call. DeactiveBox ends the button's life: it hides the
// object, restacks the other buttons and only then destroys it.
void ButtonItemBuy::Awake() {
    BindMethod("AddForeDown", [this] { AddForeDown(); });
    BindMethod("PlayAudioShow", [this] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    BindMethod("DeactiveBox", [this] {
        Object().SetActive(false);
        AddForeDown();
        GetWorld().Destroy(&Object());
    });
    if (auto* button = WidgetOf<ui::Button>(&Object())) button->onClick = [this] { ClickButton(); };
}

void ButtonItemBuy::ClickButton() {
    if (M::statusGame != StatusGame::play) return;
    const bool guide = M::gameGuide == "YES";
    int* stock = nullptr;
    TypeItems item = TypeItems::hoverbike;
    void (*save)() = nullptr;
    if (codeItem == "headStart") {
        if (!M::allowUseHoverbike) return;
        // While the guide runs, the head start answers only at step 5, and using it there moves
        // the guide to step 6. The score booster is refused for as long as the guide runs.
        if (guide) {
            if (M::stepGuide != 5) return;
            FinishGuide();
        }
        stock = &M::totalHeadStart;
        save = &M::SaveHeadStart;
    } else if (codeItem == "scoreBooster") {
        if (guide) return;
        stock = &M::totalScoreBooster;
        item = TypeItems::scoreBooster;
        save = &M::SaveScoreBooster;
    } else {
        return;
    }
    M::PlayAudioClipFree(M::audioButton, false);
    if (*stock < 1) return;
    *stock -= 1;
    save();
    ShowCount(*stock);
    if (ScenePorts* ports = CurrentPorts(); ports && ports->heroRunFunctionItem) ports->heroRunFunctionItem(item);
    // With one item left the stock goes from 1 to 0, which fires the closing trigger. With two
    // left the button stays open and shows 1.
    if (*stock == 0) page_.Widgets().FireTrigger(Object(), "TriClose");
}

void ButtonItemBuy::FinishGuide() {
    M::stepGuide = 6;
    if (GameObject* guide = M::panelGameGuide.Get()) {
        if (GameObject* text = M::GetChildObject(guide, "TextGuide"))
            page_.Widgets().SetText(*text, Localised("playBeginMove"));
        if (GameObject* icon = M::GetChildObject(guide, "IconItemBuy")) page_.Widgets().SetImageEnabled(*icon, false);
    }
    // The next press then takes the path without a guide, and SaveGameGuide stores the change.
    M::gameGuide = "NO";
    M::SaveGameGuide();
    // On the page: this button may be gone before the guide is due to go.
    page_.Invoke("RemoveGuide", 1.0);
}

void ButtonItemBuy::ShowCount(int count) {
    if (GameObject* number = M::GetChildObject(&Object(), "Number"))
        page_.Widgets().SetText(*number, std::to_string(count));
}

// Restacks the active siblings from y = 0 upwards in child order, leaving this button out. With
// three buttons and this one in the middle, the others end at 0 and 120. It does nothing when
// there is no container.
void ButtonItemBuy::AddForeDown() {
    const GameObject* container = M::containButtonBuy.Get();
    if (!container) return;
    float y = 0.0f;
    for (const ObjectRef& ref : container->Children()) {
        GameObject* other = ref.Get();
        if (!other || other == &Object() || !other->ActiveSelf()) continue;
        if (auto* widget = WidgetOf<ui::Widget>(other)) widget->position.y = y;
        y += kSpacing;
    }
}

}  // namespace lw
