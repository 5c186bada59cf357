// The menu's rate, share and invite dialogs, and the menu buttons that lead
// to them and to the host's privacy and customer-service pages.
#pragma once

#include "game/core/run_dialogs.h"

namespace lw {

class PlatformServices;
struct GameContext;

// Title, note and button texts from three keys; the close button and the
// back key close it, the main button acts and then closes the same way.
class MenuTextDialog : public RunDialog {
public:
    MenuTextDialog(PageMainGame& page, const char* title, const char* note, const char* button)
        : RunDialog(page), title_(title), note_(note), button_(button) {}
    void StartShowMessage();
    void ButtonCloseMessage();

protected:
    virtual void ButtonMain() = 0;

private:
    void BindButtons() override;
    void BackKey() override { ButtonCloseMessage(); }
    const char *title_, *note_, *button_;
};

// Rating once sets clickRate for good, so the offer never comes back.
class MessageRate : public MenuTextDialog {
public:
    explicit MessageRate(PageMainGame& page) : MenuTextDialog(page, "menuRate", "menuNoteRate", "menuButtonRate") {}

private:
    void ButtonMain() override;
};

class MessageShareFB : public MenuTextDialog {
public:
    MessageShareFB(PageMainGame& page, PlatformServices& platform)
        : MenuTextDialog(page, "menuShare", "menuNoteShare", "menuButtonShare"), platform_(platform) {}

private:
    void ButtonMain() override;
    PlatformServices& platform_;
};

// Sends the invitation text through the same feed dialog as a share.
class MessageInviteFB : public MenuTextDialog {
public:
    MessageInviteFB(PageMainGame& page, PlatformServices& platform)
        : MenuTextDialog(page, "menuTitleInvite", "menuNoteInvite", "menuButtonInvite"), platform_(platform) {}

private:
    void ButtonMain() override;
    PlatformServices& platform_;
};

// Builds the three dialogs and binds ButtonRateClick, ButtonShareFacebook,
// ButtonInviteFacebook, Yinsi and kefu.
void BuildShareDialogs(GameContext& game, PageMainGame& page);

}  // namespace lw
