// Result backdrop colours and the result dialog's OKAY.
#include "game/online/message_result_online.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"

namespace lw {

using M = Modules;

void ColorBGWinLose::SetColor(bool winStatus) {
    // The two pictures are tinted independently; a missing one is skipped.
    if (auto* image = WidgetOf<ui::Image>(background)) image->color = winStatus ? winBackground : loseBackground;
    if (auto* image = WidgetOf<ui::Image>(glow)) image->color = winStatus ? winGlow : loseGlow;
}

void MessageResultOnline::Awake() {
    if (auto* button = ChildWidget<ui::Button>(&Object(), "ButtonResultOkay"))
        button->onClick = [this] { ButtonOkayClick(); };
}

void MessageResultOnline::Update() {
    // A back press from the opening frame must not bank the run before the result has been seen.
    if (input && input->HasGesture(Gesture::Back) && GetWorld().GetClock().FrameCount() != openedFrame_)
        ButtonOkayClick();
}

void MessageResultOnline::ShowMessageBox() {
    openedFrame_ = GetWorld().GetClock().FrameCount();
    UpdateLanguages();
}

void MessageResultOnline::UpdateLanguages() {
    if (auto* text = WidgetOf<ui::Text>(textButOkay)) {
        text->content = Localised("playBonusButton");
        text->style.fontId = LanguageFontId(false);
    }
}

void MessageResultOnline::ButtonOkayClick() {
    // Keeps a run from being banked twice: the first call deactivates the dialog, so a second one
    // from the button or the back key stops here.
    if (!Object().ActiveSelf()) return;
    M::PlayAudioClipFree(M::audioButton, false);
    if (PageMainGame* page = FindMainPage(GetWorld())) page->Lifecycle().UpdateIndexRunTerrain();
    // The best score changes only when beaten, while coins are added on each call. With a best of
    // 1200, a run of 900 and 35 coins, the best stays 1200 and the coin total grows by 35.
    if (M::scorePlayer > M::totalScore) {
        M::totalScore = M::scorePlayer;
        M::SaveScore();
    }
    M::totalCoin += M::coinPlayer;
    M::SaveCoin();
    Object().SetActive(false);
    M::autoTapPlay = false;
    // Called last, so the return to the menu finds the new totals already saved.
    if (resetGame) resetGame();
}

}  // namespace lw
