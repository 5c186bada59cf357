// Widgets and keys of the save-me, not-enough-keys and first-failure dialogs.
#include "game/core/run_dialogs.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/input/input.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"

namespace lw {
namespace {

using M = Modules;

// A dialog without this child, or whose child carries no text widget, is left as it is. Translated
// texts also take the current language's font, while plain numbers pass false and keep their own.
void SetChildText(GameObject& dialog, const char* child, const std::string& value, bool localisedFont) {
    auto* text = ChildWidget<ui::Text>(&dialog, child);
    if (!text) return;
    text->content = value;
    if (localisedFont) text->style.fontId = LanguageFontId(false);
}

}  // namespace

// BindButtons is pure virtual here, so it is called from Awake, when the derived dialog is
// complete, and not from the constructor. DeactiveBox is what finally hides a dialog that was
// closed through its animation.
void RunDialog::Awake() {
    BindMethod("PlayAudioShow", [this] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    BindButtons();
}

void RunDialog::Update() {
    if (const Input* input = page_.GameInput(); input && input->HasGesture(Gesture::Back)) BackKey();
}

// The handler replaces whatever the button called before. A dialog without that button simply goes
// unbound.
void RunDialog::OnClick(const char* button, std::function<void()> handler) {
    if (auto* b = ChildWidget<ui::Button>(&Object(), button)) b->onClick = std::move(handler);
}

// The lifecycle is asked first, so a refused offer leaves the box hidden and its texts untouched.
bool MessageSaveMe::StartShowMessage() {
    if (!page_.Lifecycle().OpenSaveMe()) return false;
    GameObject& box = Object();
    box.SetActive(true);
    SetChildText(box, "TextSaveMe", Localised("playSaveMe"), true);
    SetChildText(box, "TextTapOutside", Localised("playTapOutside"), true);
    SetChildText(box, "TotalTextKey", std::to_string(M::totalKey), false);
    SetChildText(box, "TextKey", std::to_string(page_.Lifecycle().SaveMePrice()), false);
    // The ring is set before the opening trigger, so the box does not open with the fill left by
    // an earlier offer.
    ShowRing();
    page_.Widgets().FireTrigger(box, "TriOpen");
    return true;
}

// The step may end the offer, which declines the run and hides this box. The ring is drawn
// afterwards and therefore reads the new state.
void MessageSaveMe::FixedUpdate() {
    page_.Lifecycle().SaveMeFixedStep();
    ShowRing();
}

void MessageSaveMe::ShowRing() {
    if (auto* ring = ChildWidget<ui::Image>(&Object(), "IconCooldown"))
        ring->fillAmount = page_.Lifecycle().Offer().IsOpen() ? page_.Lifecycle().Offer().RingFill() : 0.0f;
}

void MessageSaveMe::ButtonSaveMeClick() { page_.Lifecycle().ButtonSaveMeClick(); }

void MessageSaveMe::PanelOutsideClick() { page_.Lifecycle().PanelOutsideClick(); }

void MessageSaveMe::BindButtons() {
    OnClick("ButtonSaveMe", [this] { ButtonSaveMeClick(); });
    OnClick("PanelOutside", [this] { PanelOutsideClick(); });
}

// The box is not activated here: ButtonSaveMeClick does that just before the call. `needed` is the
// price of the revival that failed.
void MessageBuyKeys::StartShowMessage(int needed) {
    page_.UpdateNeedKeys(needed);
    page_.UpdateKeys();
    page_.Widgets().FireTrigger(Object(), "TriOpen");
}

// Tries the same revival again with the keys held at this moment. If they still do not suffice,
// the run ends as if the offer had been declined.
void MessageBuyKeys::ButtonApply() { page_.Lifecycle().BuyKeysApply(); }

void MessageBuyKeys::ButtonCancel() { page_.Lifecycle().BuyKeysCancel(); }

void MessageBuyKeys::BindButtons() {
    OnClick("ButtonApply", [this] { ButtonApply(); });
    OnClick("ButtonCancel", [this] { ButtonCancel(); });
}

void MessageBonusFirst::ButtonCloseBox() { page_.Lifecycle().CloseBonusFirst(); }

void MessageBonusFirst::BindButtons() {
    OnClick("ButtonCloseBox", [this] { ButtonCloseBox(); });
}

}  // namespace lw
