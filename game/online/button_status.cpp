// Switching a button's look.
#include "game/online/button_status.h"

#include "engine/scene_ui/scene_ui.h"

namespace lw {

// The background is looked up twice, as a Button for taps and as an Image for its tint, and either
// may be missing. The icon takes the text's colours.
void ButtonStatus::Apply(bool enabled) {
    if (auto* button = WidgetOf<ui::Button>(myBackground)) button->interactable = enabled;
    if (auto* background = WidgetOf<ui::Image>(myBackground))
        background->color = enabled ? enableColorBackground : disableColorBackground;
    if (auto* text = WidgetOf<ui::Text>(myText)) text->style.color = enabled ? enableColorText : disableColorText;
    if (auto* icon = WidgetOf<ui::Image>(myIcon)) icon->color = enabled ? enableColorText : disableColorText;
}

// The button itself holds the state, so without one this stays false even after Enable().
bool ButtonStatus::Enabled() const {
    const auto* button = WidgetOf<ui::Button>(myBackground);
    return button && button->interactable;
}

}  // namespace lw
