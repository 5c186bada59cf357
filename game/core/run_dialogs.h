// The dialogs of a crash: the save-me offer with its ring countdown, the
// not-enough-keys dialog and the one-time first-failure bonus. Their steps
// are the run lifecycle's; these behaviours bind them to widgets and keys.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace lw {

class PageMainGame;

// Shared by the three: the opening sound, the close animation's end, and
// the back key acting like the dialog's close control.
class RunDialog : public Behaviour {
public:
    explicit RunDialog(PageMainGame& page) : page_(page) {}
    void Awake() override;
    void Update() override;

protected:
    virtual void BindButtons() = 0;
    virtual void BackKey() = 0;
    void OnClick(const char* button, std::function<void()> handler);
    PageMainGame& page_;
};

class MessageSaveMe : public RunDialog {
public:
    using RunDialog::RunDialog;
    // Opens the offer; false when the run cannot be saved now (an online
    // race, a banked run, a state other than over).
    bool StartShowMessage();
    void FixedUpdate() override;
    void ButtonSaveMeClick();
    void PanelOutsideClick();

private:
    void BindButtons() override;
    void BackKey() override { PanelOutsideClick(); }
    void ShowRing();
};

class MessageBuyKeys : public RunDialog {
public:
    using RunDialog::RunDialog;
    void StartShowMessage(int needed);
    void ButtonApply();
    void ButtonCancel();

private:
    void BindButtons() override;
    void BackKey() override { ButtonCancel(); }
};

class MessageBonusFirst : public RunDialog {
public:
    using RunDialog::RunDialog;
    void ButtonCloseBox();

private:
    void BindButtons() override;
    void BackKey() override { ButtonCloseBox(); }
};

}  // namespace lw
