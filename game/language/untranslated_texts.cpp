// A text is caught only when the table has a translation that differs, so
// names, numbers and words that every language shares pass.
#include "game/language/untranslated_texts.h"

#include <map>

#include "engine/ui/widgets.h"
#include "game/language/all_languages.h"
#include "game/language/language_keys.h"

namespace lw {
namespace {

bool IsNested(std::string_view key) {
    for (const NestedKey& nested : kNestedLanguageKeys)
        if (nested.key == key) return true;
    return false;
}

// Walks the tree depth first, so names come out parent before child, and a name shared by two
// caught texts appears twice.
void Collect(const ui::Widget& widget, const std::map<std::string, std::string_view>& english, int language,
             std::vector<std::string>& names) {
    // Leaves out the whole subtree, since children of a hidden widget are not seen either.
    if (!widget.active) return;
    if (const auto* text = dynamic_cast<const ui::Text*>(&widget)) {
        const auto found = english.find(text->content);
        if (found != english.end() && AllLanguages::Get(found->second, language) != text->content)
            names.push_back(text->name);
    }
    for (const auto& child : widget.Children()) Collect(*child, english, language, names);
}

}  // namespace

std::vector<std::string> UntranslatedTexts(const ui::Widget& root, int indexLanguage) {
    std::vector<std::string> names;
    // Language 0 is the English that the others are compared with, so nothing can be left
    // untranslated in it.
    if (indexLanguage == 0) return names;
    std::map<std::string, std::string_view> english;
    // When two keys share one English text, emplace keeps the first, and only that key's
    // translation is compared.
    for (std::string_view key : kLanguageKeys)
        if (!IsNested(key)) english.emplace(AllLanguages::Get(key, 0), key);
    english.erase("");
    Collect(root, english, indexLanguage, names);
    return names;
}

}  // namespace lw
