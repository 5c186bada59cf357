// Builds the language rows from the dialog's own row template and applies a
// choice through Modules, the progress store and the pages' refresh hooks.
#include "game/language/message_list_language.h"

#include <optional>

#include "engine/content/json_reader.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"

namespace lw {
namespace {

using nlohmann::json;

// The pointer of the first widget called `name` in the tree at `at`.
std::optional<std::string> FindNode(const json& node, std::string_view name, const std::string& at) {
    // Depth first, with a node tested before its children, so the first match in document order
    // wins. The second child of the root's first child has the pointer "/children/0/children/1";
    // the root itself has "".
    if (!node.is_object()) return std::nullopt;
    if (const auto n = node.find("name"); n != node.end() && n->is_string() && *n == name) return at;
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (std::size_t i = 0; i < children->size(); ++i)
            if (auto found = FindNode((*children)[i], name, at + "/children/" + std::to_string(i))) return found;
    return std::nullopt;
}

[[noreturn]] void Fail(const std::string& file, const std::string& message) {
    throw ContentError(ContentProblem{file, 0, "", message});
}

// Returns a widget of kind W or throws, never null. The cast gives null both for a missing widget
// and for one of another kind, so the two share one message.
template <class W>
W* Require(ui::Widget& root, std::string_view name, const std::string& file) {
    W* widget = dynamic_cast<W*>(root.FindChild(name));
    if (!widget) Fail(file, "no widget \"" + std::string(name) + "\" of the expected kind");
    return widget;
}

}  // namespace

// A button that is not attached to a list does nothing when clicked.
void ButtonLanguage::ClickButton() {
    if (listLanguageBox) listLanguageBox->ChangeLanguage(indexLang);
}

MessageListLanguage::MessageListLanguage(ui::Widget& parent, const std::string& layoutFile, LanguageListHooks hooks)
    : file_(layoutFile), hooks_(std::move(hooks)) {
    // The parsed layout is kept for the life of the dialog, because each opening builds its rows
    // from the template's JSON again.
    layout_ = std::make_shared<const JsonDocument>(JsonDocument::Load(layoutFile));
    auto tree = ui::LoadLayout(*layout_);
    // Searches the whole layout, while itemTemplate_ below is looked up inside "ContentList". Both
    // must be the same widget, so no other widget named "Item" may come earlier in the file.
    const auto row = FindNode(layout_->Root(), "Item", "");
    if (!row) Fail(layoutFile, "no row template \"Item\"");
    rowPointer_ = *row;
    root_ = &parent.AddChild(std::move(tree));
    contentList_ = Require<ui::Widget>(*root_, "ContentList", file_);
    textTitle_ = Require<ui::Text>(*root_, "TextTitle", file_);
    itemTemplate_ = Require<ui::Button>(*contentList_, "Item", file_);
    // These two results are dropped on purpose: the checks let StartShowMessage cast "Avatar" and
    // "Name" in every copy of the row without testing them again.
    Require<ui::Image>(*itemTemplate_, "Avatar", file_);
    Require<ui::Text>(*itemTemplate_, "Name", file_);
    // The close button is optional, unlike the widgets above. Its handler captures `this`, so the
    // object must stay at its address as long as the button can be clicked.
    if (auto* close = dynamic_cast<ui::Button*>(root_->FindChild("ButtonClose")))
        close->onClick = [this] { CloseListLanguage(); };
}

void MessageListLanguage::StartShowMessage() {
    const int current = Modules::indexLanguage;
    textTitle_->content = AllLanguages::Get("menuLanguage", current);
    textTitle_->style.fontId = AllLanguages::FontA(current);

    // The copies are gathered first because removing a child while looping over Children() would
    // change the list under the loop.
    std::vector<const ui::Widget*> copies;
    for (const auto& child : contentList_->Children())
        if (child->name != "Item") copies.push_back(child.get());
    for (const ui::Widget* copy : copies) contentList_->RemoveChild(*copy);
    // Cleared after the widgets are removed, since each row's onClick holds a raw pointer to a
    // ButtonLanguage owned by rows_.
    rows_.clear();
    rowWidgets_.clear();

    // Every row is a copy named by its language's code ("LanguageSA"); the
    // template stays hidden and keeps its name, so reopening clears the copies.
    itemTemplate_->active = false;
    const float rowHeight = itemTemplate_->size.y;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<std::size_t>(i)]) continue;
        auto* row = static_cast<ui::Button*>(&contentList_->AddChild(ui::LoadLayout(JsonReader(*layout_, layout_->Root().at(json::json_pointer(rowPointer_)), rowPointer_))));
        row->name = "Language" + AllLanguages::listLangShort[static_cast<std::size_t>(i)];
        row->active = true;
        // Counts the rows placed so far, not the language index, so unsupported languages leave no
        // gap. With a height of 60 the third visible row sits 120 below the template.
        row->position.y = itemTemplate_->position.y - rowHeight * static_cast<float>(rowWidgets_.size());
        auto& avatar = static_cast<ui::Image&>(*row->FindChild("Avatar"));
        // The icon list may be shorter than the language list; a language beyond its end keeps the
        // sprite of the template.
        if (static_cast<std::size_t>(i) < AllLanguages::listIconLang.size()) avatar.sprite = AllLanguages::IconLang(i);
        auto& name = static_cast<ui::Text&>(*row->FindChild("Name"));
        name.content = AllLanguages::listLanguage[static_cast<std::size_t>(i)];
        name.style.fontId = AllLanguages::FontA(i);  // each name in its own script
        if (ui::Widget* mark = row->FindChild("Mark")) mark->active = i == current;

        auto button = std::make_unique<ButtonLanguage>();
        button->indexLang = i;
        button->listLanguageBox = this;
        // The handler points at the heap object itself, so moving the unique_ptr into rows_, or
        // rows_ growing later, does not disturb it.
        ButtonLanguage* target = button.get();
        row->onClick = [target] { target->ClickButton(); };
        rows_.push_back(std::move(button));
        rowWidgets_.push_back(row);
    }
    if (auto* list = dynamic_cast<ui::ScrollList*>(contentList_))
        list->contentSize = rowHeight * static_cast<float>(rowWidgets_.size());
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    // The range is tested before the subscript. A rejected index changes nothing and leaves the
    // dialog open.
    if (indexLang < 0 || indexLang >= kLanguageCount || !AllLanguages::listSupport[static_cast<std::size_t>(indexLang)])
        return;
    // The new index is stored and saved before the hooks run, so whatever they redraw from
    // Modules::indexLanguage already uses the new language. Each hook is optional, and closing
    // comes last.
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();
    if (hooks_.refreshSetting) hooks_.refreshSetting();
    if (hooks_.refreshPause) hooks_.refreshPause();
    if (hooks_.changeAllLanguage) hooks_.changeAllLanguage();
    CloseListLanguage();
}

// Hides nothing itself: closing is requested through the "TriClose" trigger, so without a
// setTrigger hook the dialog stays as it is.
void MessageListLanguage::CloseListLanguage() {
    if (hooks_.setTrigger) hooks_.setTrigger("TriClose");
    if (hooks_.playButtonSound) hooks_.playButtonSound();
}

void MessageListLanguage::Update(const Input& input) {
    // The visibility test keeps a Back gesture from triggering the close and its sound while the
    // dialog is not shown.
    if (root_->ActiveInHierarchy() && input.HasGesture(Gesture::Back)) CloseListLanguage();
}

}  // namespace lw
