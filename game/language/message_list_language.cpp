// Builds the language rows from the dialog's own row template and applies a
// choice through Modules, the progress store and the pages' refresh hooks.
#include "game/language/message_list_language.h"

#include <fstream>

#include "game/core/modules.h"
#include "game/language/all_languages.h"

namespace lw {
namespace {

using nlohmann::json;

const json* FindNode(const json& node, std::string_view name) {
    if (!node.is_object()) return nullptr;
    if (const auto n = node.find("name"); n != node.end() && n->is_string() && *n == name) return &node;
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children)
            if (const json* found = FindNode(child, name)) return found;
    return nullptr;
}

template <class W>
W* Require(ui::Widget& root, std::string_view name, const std::string& file) {
    W* widget = dynamic_cast<W*>(root.FindChild(name));
    if (!widget) throw ui::LayoutError(file + ": no widget \"" + std::string(name) + "\" of the expected kind");
    return widget;
}

}  // namespace

void ButtonLanguage::ClickButton() {
    if (listLanguageBox) listLanguageBox->ChangeLanguage(indexLang);
}

MessageListLanguage::MessageListLanguage(ui::Widget& parent, const std::string& layoutFile, LanguageListHooks hooks)
    : file_(layoutFile), hooks_(std::move(hooks)) {
    std::ifstream in(layoutFile, std::ios::binary);
    if (!in) throw ui::LayoutError(layoutFile + ": cannot open the layout file");
    const json layout = json::parse(in, nullptr, false);
    if (layout.is_discarded()) throw ui::LayoutError(layoutFile + ": not valid JSON");
    auto tree = ui::LoadLayout(layout, layoutFile);
    const json* row = FindNode(layout, "Item");
    if (!row) throw ui::LayoutError(layoutFile + ": no row template \"Item\"");
    rowLayout_ = *row;
    root_ = &parent.AddChild(std::move(tree));
    contentList_ = Require<ui::Widget>(*root_, "ContentList", file_);
    textTitle_ = Require<ui::Text>(*root_, "TextTitle", file_);
    itemTemplate_ = Require<ui::Button>(*contentList_, "Item", file_);
    Require<ui::Image>(*itemTemplate_, "Avatar", file_);
    Require<ui::Text>(*itemTemplate_, "Name", file_);
    if (auto* close = dynamic_cast<ui::Button*>(root_->FindChild("ButtonClose")))
        close->onClick = [this] { CloseListLanguage(); };
}

void MessageListLanguage::StartShowMessage() {
    const int current = Modules::indexLanguage;
    textTitle_->content = AllLanguages::Get("menuLanguage", current);
    textTitle_->style.fontId = AllLanguages::FontA(current);

    std::vector<const ui::Widget*> copies;
    for (const auto& child : contentList_->Children())
        if (child->name != "Item") copies.push_back(child.get());
    for (const ui::Widget* copy : copies) contentList_->RemoveChild(*copy);
    rows_.clear();
    rowWidgets_.clear();

    const float rowHeight = itemTemplate_->size.y;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<std::size_t>(i)]) continue;
        ui::Button* row = itemTemplate_;
        if (!rowWidgets_.empty()) {
            row = static_cast<ui::Button*>(&contentList_->AddChild(ui::LoadLayout(rowLayout_, file_)));
            row->name = "Item" + std::to_string(i);  // only the template keeps its name, so reopening clears copies
            row->position.y = itemTemplate_->position.y - rowHeight * static_cast<float>(rowWidgets_.size());
        }
        auto& avatar = static_cast<ui::Image&>(*row->FindChild("Avatar"));
        if (static_cast<std::size_t>(i) < AllLanguages::listIconLang.size()) avatar.sprite = AllLanguages::IconLang(i);
        auto& name = static_cast<ui::Text&>(*row->FindChild("Name"));
        name.content = AllLanguages::listLanguage[static_cast<std::size_t>(i)];
        name.style.fontId = AllLanguages::FontA(i);  // each name in its own script
        if (ui::Widget* mark = row->FindChild("Mark")) mark->active = i == current;

        auto button = std::make_unique<ButtonLanguage>();
        button->indexLang = i;
        button->listLanguageBox = this;
        ButtonLanguage* target = button.get();
        row->onClick = [target] { target->ClickButton(); };
        rows_.push_back(std::move(button));
        rowWidgets_.push_back(row);
    }
    if (auto* list = dynamic_cast<ui::ScrollList*>(contentList_))
        list->contentSize = rowHeight * static_cast<float>(rowWidgets_.size());
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    if (indexLang < 0 || indexLang >= kLanguageCount || !AllLanguages::listSupport[static_cast<std::size_t>(indexLang)])
        return;
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();
    if (hooks_.refreshSetting) hooks_.refreshSetting();
    if (hooks_.refreshPause) hooks_.refreshPause();
    if (hooks_.changeAllLanguage) hooks_.changeAllLanguage();
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    if (hooks_.setTrigger) hooks_.setTrigger("TriClose");
    if (hooks_.playButtonSound) hooks_.playButtonSound();
}

void MessageListLanguage::Update(const Input& input) {
    if (root_->ActiveInHierarchy() && input.HasGesture(Gesture::Back)) CloseListLanguage();
}

}  // namespace lw
