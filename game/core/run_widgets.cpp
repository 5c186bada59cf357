// Texts, images and triggers through the scene's interface widgets.
#include "game/core/run_widgets.h"

#include "engine/scene_anim/scene_anim.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"

namespace lw {

void RunWidgets::SetText(GameObject& text, const std::string& value) {
    if (auto* t = WidgetOf<ui::Text>(&text)) t->content = value;
}

void RunWidgets::SetImageEnabled(GameObject& image, bool enabled) {
    auto* element = image.GetBehaviour<UiElement>();
    if (!element) return;
    ui::Widget& widget = element->Widget();
    // Only the widget's own picture goes; its children stay as they are.
    float* alpha = nullptr;
    if (auto* i = element->As<ui::Image>()) alpha = &i->color.a;
    else if (auto* t = element->As<ui::Text>()) alpha = &t->style.color.a;
    if (!alpha) return;
    const std::uint64_t key = widget.Serial();
    const auto stored = imageAlpha_.find(key);
    if (enabled) {
        if (stored == imageAlpha_.end()) return;
        *alpha = stored->second;
        imageAlpha_.erase(stored);
    } else if (stored == imageAlpha_.end()) {
        imageAlpha_.emplace(key, *alpha);
        *alpha = 0.0f;
    }
}

void RunWidgets::FireTrigger(GameObject& animated, const std::string& trigger) {
    // The main camera carries both the page's widget animator and its own
    // menu move; each takes the trigger.
    FireUiTrigger(&animated, trigger);
    if (auto* animator = animated.GetBehaviour<AnimatorBehaviour>()) animator->SetTrigger(trigger);
}

}  // namespace lw
