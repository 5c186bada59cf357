// The expanding and collapsing of a shop row, a step at a time.
#include "game/progression/button_down_item.h"

#include <algorithm>

#include "engine/scene_ui/scene_ui.h"
#include "game/online/page_texts.h"

namespace lw {

namespace {
// Opens and closes one row of a list by changing its height a little on every physics step. A
// click starts a run through Begin, FixedUpdate carries it out and changes statusOpen only at its
// end, and Restack lays out the list again after each step. Opening also starts the closing run of
// other open rows that are idle.
constexpr float kGap = 8.0f;  // between rows, and above the first
}

void ButtonDownItem::Start() {
    // The max avoids a division by zero. Heights of 80 and 160 over 10 steps give 8 a step.
    stepRun_ = (maxHeightItem - minHeightItem) / float(std::max(timeRun, 1));
    Restack();
}

void ButtonDownItem::ButtonClick() {
    online::PlayButtonSound();
    if (statusOpen)
        ButtonUp();
    else
        ButtonDown();
}

void ButtonDownItem::Begin(int direction) {
    // A click during a run is dropped, so a run is never reversed half way.
    if (mesRun_) return;
    runTime_ = 0;
    typeRun_ = direction;
    mesRun_ = true;
    if (direction > 0) online::SetShown(note, true);
}

void ButtonDownItem::ButtonDown() {
    Begin(1);
    CloseItemOther();
}

void ButtonDownItem::ButtonUp() { Begin(-1); }

void ButtonDownItem::CloseItemOther() {
    GameObject* list = listItems.Get();
    if (!list) return;
    for (std::size_t i = 0; i < list->ChildCount(); ++i) {
        GameObject* other = list->Child(i);
        if (!other || other == row.Get()) continue;
        ButtonDownItem* button = other->GetBehaviourInChildren<ButtonDownItem>();
        if (button && button->statusOpen && !button->Animating()) button->ButtonUp();
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun_) return;
    auto* widget = WidgetOf<ui::Widget>(row);
    if (!widget) {
        mesRun_ = false;
        return;
    }
    // timeRun steps move the height and one more sets the exact limit, which removes rounding
    // errors: 10 takes 11 steps in all.
    if (runTime_ < timeRun) {
        ++runTime_;
        widget->size.y = std::clamp(widget->size.y + float(typeRun_) * stepRun_, minHeightItem, maxHeightItem);
    } else {
        widget->size.y = typeRun_ > 0 ? maxHeightItem : minHeightItem;
        statusOpen = typeRun_ > 0;
        if (!statusOpen) online::SetShown(note, false);
        mesRun_ = false;
    }
    Restack();
}

void ButtonDownItem::Restack() {
    GameObject* list = listItems.Get();
    auto* scroll = WidgetOf<ui::ScrollList>(list);
    if (!list || !scroll) return;
    // Two rows of 80 get y = -4 and -92 and leave a content size of 180. Inactive rows take no
    // space.
    float y = -kGap * 0.5f;
    for (std::size_t i = 0; i < list->ChildCount(); ++i) {
        auto* child = WidgetOf<ui::Widget>(list->Child(i));
        if (!child || !child->active) continue;
        child->position.y = y;
        y -= child->size.y + kGap;
    }
    scroll->contentSize = -y;
}

}  // namespace lw
