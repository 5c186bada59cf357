// Localised texts of the race dialogs.
#include "game/online/room_texts.h"

#include "engine/scene_ui/scene_ui.h"
#include "game/core/main_page_texts.h"

namespace lw {

// Writes the localised text of each pair into a label's content or an input field's placeholder,
// so what the player typed is kept. A child with neither widget is passed over.
void ShowLocalisedTexts(GameObject& root, std::initializer_list<std::pair<const char*, const char*>> childKeys) {
    for (const auto& [child, key] : childKeys) {
        GameObject* o = root.FindDescendant(child);
        if (auto* text = WidgetOf<ui::Text>(o)) {
            text->content = Localised(key);
            text->style.fontId = LanguageFontId(false);
        } else if (auto* input = WidgetOf<ui::TextInput>(o)) {
            input->placeholder = Localised(key);
            input->style.fontId = LanguageFontId(false);
        }
    }
}

// Without a line break find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace lw
