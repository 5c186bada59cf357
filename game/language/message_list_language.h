// The language list dialog: one row per offered language, each in that
// language's own name and font with the current one marked; a tap switches
// the game's language, saves it and refreshes the open pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_fwd.h"

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace lw {

// What a language change reaches outside this dialog.
struct LanguageListHooks {
    std::function<void()> refreshSetting;     // the settings dialog's StartShowMessage
    std::function<void()> refreshPause;       // the pause dialog's UpdateLanguages
    std::function<void()> changeAllLanguage;  // the main page's ChangeAllLanguage
    std::function<void(std::string_view)> setTrigger;  // the dialog's animator
    std::function<void()> playButtonSound;
};

class MessageListLanguage;

// One row of the list.
class ButtonLanguage {
public:
    int indexLang = 0;
    MessageListLanguage* listLanguageBox = nullptr;
    void ClickButton();
};

class MessageListLanguage {
public:
    // Loads the dialog from `layoutFile` under `parent`. The layout names a
    // Text "TextTitle" and a widget "ContentList" whose child Button "Item",
    // with children "Avatar" (Image), "Name" (Text) and optionally "Mark",
    // is the row template; a Button "ButtonClose" closes the dialog. The
    // dialog keeps pointers into its tree, so it must not outlive `parent`.
    // Throws ContentError naming the file.
    MessageListLanguage(ui::Widget& parent, const std::string& layoutFile, LanguageListHooks hooks);

    ui::Widget& Root() { return *root_; }

    void StartShowMessage();
    // Ignores an index outside the table or not offered.
    void ChangeLanguage(int indexLang);
    void CloseListLanguage();
    // The back key closes the dialog while it is shown.
    void Update(const Input& input);

    // In display order; valid until the next StartShowMessage.
    const std::vector<std::unique_ptr<ButtonLanguage>>& Rows() const { return rows_; }
    ui::Button& RowWidget(std::size_t row) const { return *rowWidgets_[row]; }

private:
    ui::Widget* root_ = nullptr;
    ui::Widget* contentList_ = nullptr;
    ui::Text* textTitle_ = nullptr;
    ui::Button* itemTemplate_ = nullptr;
    std::shared_ptr<const JsonDocument> layout_;
    std::string rowPointer_;  // the row template inside the layout
    std::string file_;
    LanguageListHooks hooks_;
    std::vector<std::unique_ptr<ButtonLanguage>> rows_;
    std::vector<ui::Button*> rowWidgets_;
};

}  // namespace lw
