// The rate, share and invite dialogs as scene objects, and their menu buttons.
#include "game/core/share_dialogs.h"

#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/game_context.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/share_link.h"
#include "game/platform/platform_services.h"

namespace lw {
namespace {

using M = Modules;

// Builds the menu's three text dialogs from layout files and wires the buttons that open them. A
// menu button reaches Open, which shows the box, has the dialog fill its texts in the current
// language and fires the opening animation. The dialog's main button then runs its own ButtonMain,
// which ends in the shared ButtonCloseMessage. The page keeps a Ref to each box.
void SetChildText(GameObject& dialog, const char* child, const char* key, bool second) {
    if (auto* text = ChildWidget<ui::Text>(&dialog, child)) {
        text->content = Localised(key);
        text->style.fontId = LanguageFontId(second);
    }
}

// The extra arguments go through as references because the share and invite dialogs keep a
// PlatformServices reference, not a copy.
template <class Dialog, class... Args>
GameObject& AddDialog(GameContext& game, const char* file, PageMainGame& page, Args&... args) {
    GameObject& dialog =
        InstantiateLayout(game.world, (game.content / "ui" / file).string(), game.ui.Root(), nullptr);
    dialog.AddBehaviour<UiAnimator>("dialog", WidgetOf<ui::Widget>(&dialog), "Box");
    dialog.AddBehaviour<Dialog>(page, args...);
    return dialog;
}

void Open(GameObject& box) {
    box.SetActive(true);
    // Looked up by the base type, so one Open serves all three dialogs. The texts are set again at
    // each opening, so a language change shows the next time.
    if (auto* dialog = box.GetBehaviour<MenuTextDialog>()) dialog->StartShowMessage();
    FireUiTrigger(&box, "TriOpen");
}

}  // namespace

void MenuTextDialog::StartShowMessage() {
    SetChildText(Object(), "TextTitle", title_, false);
    SetChildText(Object(), "TextNote", note_, true);
    SetChildText(Object(), "TextButton", button_, false);
}

void MenuTextDialog::ButtonCloseMessage() {
    FireUiTrigger(&Object(), "TriClose");
    M::PlayAudioClipFree(M::audioButton, false);
}

void MenuTextDialog::BindButtons() {
    OnClick("ButtonClose", [this] { ButtonCloseMessage(); });
    // All three dialogs share this loop over the possible main button names; the virtual
    // ButtonMain picks the action.
    for (const char* main : {"ButtonRateGame", "ButtonShareGame", "ButtonInviteGame"}) OnClick(main, [this] { ButtonMain(); });
}

void MessageRate::ButtonMain() {
    // Set before the save, so that the save finds the new value.
    M::clickRate = 1;
    M::SaveRateGame();
    ButtonCloseMessage();
}

void MessageShareFB::ButtonMain() {
    ClickShareFB(platform_);
    ButtonCloseMessage();
}

void MessageInviteFB::ButtonMain() {
    ClickShareFBOld(platform_, Localised("menuMessageInvite"));
    ButtonCloseMessage();
}

void BuildShareDialogs(GameContext& game, PageMainGame& page) {
    PlatformServices& platform = game.platform;
    GameObject& rate = AddDialog<MessageRate>(game, "message_rate.json", page);
    GameObject& share = AddDialog<MessageShareFB>(game, "message_share_fb.json", page, platform);
    GameObject& invite = AddDialog<MessageInviteFB>(game, "message_invite_fb.json", page, platform);
    page.rateBox = rate.Ref();
    page.shareFBBox = share.Ref();
    page.inviteFBBox = invite.Ref();

    // The lambdas hold plain references to the dialog objects, so these bindings must not be
    // called after the dialogs are destroyed.
    page.BindButtonAction("ButtonRateClick", [&rate] { Open(rate); });
    page.BindButtonAction("ButtonShareFacebook", [&share, &platform] {
        // Checked at each tap, not while building: once the reward character is owned, the dialog
        // is skipped and the share goes straight to the browser.
        if (CheckReceivedFB())
            ClickShareFB(platform);
        else
            Open(share);
    });
    page.BindButtonAction("ButtonInviteFacebook", [&invite] { Open(invite); });
    page.BindButtonAction("Yinsi", [&platform] { platform.YinSi(); });
    page.BindButtonAction("kefu", [&platform] { platform.KeFu(); });
}

}  // namespace lw
