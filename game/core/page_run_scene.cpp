// Widget side of the run lifecycle: texts, images, dialog triggers, sounds and
// the page that a game over opens.
#include "game/core/page_run_scene.h"

#include "engine/base/log.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/button_item_buy.h"
#include "game/core/main_page_links.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/run_dialogs.h"
#include "engine/scene_anim/scene_anim.h"
#include "engine/ui_anim/ui_anim.h"

namespace lw {

void PageRunScene::SetText(GameObject& text, const std::string& value) {
    if (auto* t = WidgetOf<ui::Text>(&text)) t->content = value;
}

void PageRunScene::SetImageEnabled(GameObject& image, bool enabled) {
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

void PageRunScene::FireTrigger(GameObject& animated, const std::string& trigger) {
    // The main camera carries both the page's widget animator and its own
    // menu move; each takes the trigger.
    FireUiTrigger(&animated, trigger);
    if (auto* animator = animated.GetBehaviour<AnimatorBehaviour>()) animator->SetTrigger(trigger);
}

void PageRunScene::PlaySound(const AudioClipHandle& clip) {
    if (MainPageLinks::playSound) MainPageLinks::playSound(clip);
}

void PageRunScene::SetupCharacterStart() {
    if (page_) page_->SetupCharacterStart();
}

bool PageRunScene::IsHeadStartButton(const GameObject& button) {
    const auto* item = button.GetBehaviour<ButtonItemBuy>();
    return item && item->codeItem == "headStart";
}

void PageRunScene::ShowNeedKeys(int needed, int /*owned*/) {
    GameObject* box = Modules::mesNotEnoughKey.Get();
    if (auto* dialog = box ? box->GetBehaviour<MessageBuyKeys>() : nullptr) dialog->StartShowMessage(needed);
}

void PageRunScene::CallStartPage(NextPage page, GameObject* pageCamera) {
    lastPage_ = page;
    if (pageCamera && MainPageLinks::callStartPage) {
        MainPageLinks::callStartPage(*pageCamera);
        return;
    }
    // Without that page in the scene the run would end on an empty screen.
    LogWarn("no page to show after the run; back to the menu");
    if (page_) page_->Invoke("ReturnToMenu", 2.0);
}

}  // namespace lw
