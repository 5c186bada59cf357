// The language list dialog built from its shipped layout: one row per
// language in its own name and font, the current one marked, and a choice
// that switches, saves, refreshes the pages and closes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/language/all_languages.h"
#include "game/language/message_list_language.h"
#include "tests/game_core/game_core_fixture.h"
#include "tests/language/language_test_support.h"

namespace lw::test {
namespace {

// Each test builds the dialog from its layout under ui_.Root() and gives it hooks that only append
// to calls_, so which side effects ran, and in what order, can be compared as one list. Tests
// drive it through the rows' onClick, ChangeLanguage, Update or the close button, then read the
// widgets, Modules::indexLanguage and calls_. The language table is loaded once for the suite and
// is static, like the font and icon lists that SetUp fills and TearDown empties again.
class MessageListLanguageTest : public GameCoreTest {
protected:
    static void SetUpTestSuite() { LoadShippedLanguages(); }

    void SetUp() override {
        GameCoreTest::SetUp();
        Modules::languages.shortCodes = AllLanguages::listLangShort;
        // Font ids are 100 plus the language index, one for each of the eleven languages, so a
        // widget's font id tells whose font it uses: language 8 must show 108.
        AllLanguages::listFontLangA = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
        // Three icons for eleven languages leave rows 3 to 10 without one, which tests the short
        // list.
        AllLanguages::listIconLang = {"flag_EN", "flag_RU", "flag_FR"};
        LanguageListHooks hooks;
        hooks.refreshSetting = [this] { calls_.push_back("setting"); };
        hooks.refreshPause = [this] { calls_.push_back("pause"); };
        // The index is read when the hook runs, not when it is set up, so "main:7" proves the
        // switch came before this call.
        hooks.changeAllLanguage = [this] { calls_.push_back("main:" + std::to_string(Modules::indexLanguage)); };
        hooks.setTrigger = [this](std::string_view trigger) { calls_.push_back(std::string(trigger)); };
        hooks.playButtonSound = [this] { calls_.push_back("sound"); };
        dialog_ = std::make_unique<MessageListLanguage>(
            ui_.Root(), (SourceDir() / "content/ui/message_list_language.json").string(), hooks);
    }

    void TearDown() override {
        // The dialog goes while ui_ and the base fixture still stand, since its widgets hang under
        // ui_.Root().
        dialog_.reset();
        AllLanguages::listFontLangA.clear();
        AllLanguages::listIconLang.clear();
        GameCoreTest::TearDown();
    }

    // The cast is unchecked: the row template must keep a child called "Name" that is a text
    // widget.
    static std::string NameOf(ui::Button& row) { return static_cast<ui::Text*>(row.FindChild("Name"))->content; }

    ui::Ui ui_;
    std::unique_ptr<MessageListLanguage> dialog_;
    std::vector<std::string> calls_;
};

TEST_F(MessageListLanguageTest, OffersEveryLanguageInItsOwnNameAndFont) {
    Modules::indexLanguage = 8;
    dialog_->StartShowMessage();
    ASSERT_EQ(dialog_->Rows().size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        ui::Button& row = dialog_->RowWidget(i);
        EXPECT_EQ(dialog_->Rows()[i]->indexLang, static_cast<int>(i));
        EXPECT_EQ(NameOf(row), AllLanguages::listLanguage[i]);
        EXPECT_EQ(static_cast<ui::Text*>(row.FindChild("Name"))->style.fontId, 100 + static_cast<int>(i))
            << "row " << i << " uses its own language's font A";
        EXPECT_EQ(row.FindChild("Mark")->active, i == 8) << "row " << i;
        const std::string sprite = static_cast<ui::Image*>(row.FindChild("Avatar"))->sprite;
        // Row 1 expects "flag_RU"; from row 3 on the sprite must be empty rather than read past
        // the list.
        EXPECT_EQ(sprite, i < 3 ? "flag_" + AllLanguages::listLangShort[i] : std::string()) << "row " << i;
    }
    auto* title = static_cast<ui::Text*>(dialog_->Root().FindChild("TextTitle"));
    EXPECT_EQ(title->content, AllLanguages::Get("menuLanguage", 8));
    EXPECT_EQ(title->style.fontId, 108);
    EXPECT_GT(dialog_->RowWidget(0).position.y, dialog_->RowWidget(1).position.y) << "rows stack downwards";
}

TEST_F(MessageListLanguageTest, ReopeningRebuildsInsteadOfAdding) {
    dialog_->StartShowMessage();
    dialog_->StartShowMessage();
    ui::Widget* list = dialog_->Root().FindChild("ContentList");
    // Eleven rows and the template make 12; a second opening that only added rows would give 23.
    EXPECT_EQ(list->Children().size(), 12u) << "the hidden template and one row per language";
    EXPECT_EQ(dialog_->Rows().size(), 11u);
    // Rows are named by their language's code, so a script can choose one.
    EXPECT_EQ(dialog_->RowWidget(6).name, "LanguageSA");
    EXPECT_EQ(dialog_->RowWidget(0).name, "LanguageEN");
    EXPECT_FALSE(list->FindChild("Item")->active);
}

TEST_F(MessageListLanguageTest, ChoosingALanguageSwitchesSavesRefreshesAndCloses) {
    dialog_->StartShowMessage();
    dialog_->RowWidget(7).onClick();
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "JP");
    // The order counts: the pages refresh before the close trigger, and the sound comes last.
    EXPECT_EQ(calls_, (std::vector<std::string>{"setting", "pause", "main:7", "TriClose", "sound"}));
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 7) << "the choice survives a restart";
}

TEST_F(MessageListLanguageTest, IndicesOutsideTheTableAreIgnored) {
    Modules::indexLanguage = 2;
    // Valid indices are 0 to 10, so 11 is the first one past the end.
    for (const int index : {-1, 11, 99}) dialog_->ChangeLanguage(index);
    EXPECT_EQ(Modules::indexLanguage, 2);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(MessageListLanguageTest, BackKeyClosesOnlyWhileShown) {
    Input input;
    input.Queue(Gesture::Back);
    // No second NewFrame follows, so both updates below see the same Back gesture and only the
    // root's active flag can explain their different results.
    input.NewFrame();
    dialog_->Root().active = false;
    dialog_->Update(input);
    EXPECT_TRUE(calls_.empty());
    dialog_->Root().active = true;
    dialog_->Update(input);
    EXPECT_EQ(calls_, (std::vector<std::string>{"TriClose", "sound"}));
}

TEST_F(MessageListLanguageTest, CloseButtonCloses) {
    auto* close = static_cast<ui::Button*>(dialog_->Root().FindChild("ButtonClose"));
    close->onClick();
    EXPECT_EQ(calls_, (std::vector<std::string>{"TriClose", "sound"}));
}

}  // namespace
}  // namespace lw::test
