// The table behind AllLanguages: the files' texts with the display name and
// the invitation reward filled in, and the bounds-checked lookups.
#include "game/language/all_languages.h"

#include <algorithm>
#include <set>

#include "engine/base/log.h"
#include "game/core/deployment_settings.h"
#include "game/core/modules.h"
#include "game/language/language_file.h"

namespace lw {
namespace {

// Holds the interface texts in one shared table and answers lookups by key, item and language.
// Load fills the raw texts, Resolve derives the resolved copy with the placeholders filled in, and
// the lookups read that copy. Load and SetGameName both rebuild it, so do not keep a reference
// from Get or Text across either call.
struct Table {
    LanguageTexts raw;
    LanguageTexts resolved;
    std::string gameName{kDefaultGameName};
    int coinBonusInvite = 0;
    bool loaded = false;
};

Table& Current() {
    static Table table;
    return table;
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search goes on after the inserted text, so a name that itself contains "{gameName}"
    // cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void Resolve(Table& table) {
    // Starts from the raw texts each time, because a filled-in copy has no placeholders left for a
    // second game name.
    table.resolved = table.raw;
    const std::string coins = std::to_string(table.coinBonusInvite);
    for (auto& [key, items] : table.resolved)
        for (auto& languages : items)
            for (auto& text : languages) {
                // The name goes in first, so a "{coinBonusInvite}" inside it is filled by the next
                // line.
                ReplaceAll(text, "{gameName}", table.gameName);
                ReplaceAll(text, "{coinBonusInvite}", coins);
            }
}

// One lasting empty string, so that failed lookups can still return a reference.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const std::string& Missing(std::string_view key) {
    static std::set<std::string, std::less<>> reported;
    // The insert succeeds only the first time a key is seen. Load does not clear the set, so a key
    // reported before loading is not reported again afterwards.
    if (reported.insert(std::string(key)).second)
        LogWarn("language: no text for \"" + std::string(key) + "\"" +
                (Current().loaded ? "" : " (the language files are not loaded)"));
    return Empty();
}

bool InTable(int indexLanguage) { return indexLanguage >= 0 && indexLanguage < kLanguageCount; }

FontId FontFrom(const std::vector<FontId>& fonts, int indexLanguage) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (indexLanguage >= 0 && static_cast<std::size_t>(indexLanguage) < fonts.size())
        return fonts[static_cast<std::size_t>(indexLanguage)];
    return fonts.empty() ? kDefaultFont : fonts.front();
}

}  // namespace

// The position in this list is the language index, shared with the codes, fonts and icons: index 2
// is "Français" and "FR". A new language needs the same place in each, and a higher
// kLanguageCount.
const std::vector<std::string> AllLanguages::listLanguage{
    "English", "Русский", "Français", "Deutsche", "Español", "Português", "عربى", "日本語", "한국어", "中文",
    "Tiếng Việt"};
const std::vector<std::string> AllLanguages::listLangShort{"EN", "RU", "FR", "DE", "ES", "PT",
                                                           "SA", "JP", "KR", "CN", "VN"};
// Parentheses make kLanguageCount entries of true; braces would be read as a list of values.
const std::vector<bool> AllLanguages::listSupport(kLanguageCount, true);

void AllLanguages::Load(const std::filesystem::path& folder) {
    // Read into a local first, so an exception leaves the table untouched.
    LanguageTexts raw = ReadLanguageFiles(folder, listLangShort);
    Table& table = Current();
    table.raw = std::move(raw);
    // A copy: a later change of the reward reaches the texts only through another Load.
    table.coinBonusInvite = Modules::coinBonusInvite;
    table.loaded = true;
    Resolve(table);
}

bool AllLanguages::Loaded() { return Current().loaded; }

const std::string& AllLanguages::gameName() { return Current().gameName; }

void AllLanguages::SetGameName(std::string name) {
    Table& table = Current();
    table.gameName = std::move(name);
    // Before Load the raw texts are empty and this fills nothing; the name is kept and used when
    // Load resolves.
    Resolve(table);
}

const std::string& AllLanguages::Get(std::string_view key, int indexLanguage) { return Get(key, 0, indexLanguage); }

const std::string& AllLanguages::Get(std::string_view key, int item, int indexLanguage) {
    const auto& resolved = Current().resolved;
    const auto found = resolved.find(key);
    // Only an unknown key is logged; an item out of range quietly reads as empty.
    if (found == resolved.end()) return Missing(key);
    const auto& items = found->second;
    if (item < 0 || static_cast<std::size_t>(item) >= items.size()) return Empty();
    // The language entry is not checked against the item's size, so each item must carry
    // kLanguageCount texts.
    return items[static_cast<std::size_t>(item)][static_cast<std::size_t>(InTable(indexLanguage) ? indexLanguage : 0)];
}

int AllLanguages::ItemCount(std::string_view key) {
    const auto& resolved = Current().resolved;
    const auto found = resolved.find(key);
    // Does not log, so it can be used to test whether a key exists.
    return found == resolved.end() ? 0 : static_cast<int>(found->second.size());
}

const std::string& AllLanguages::Text(std::string_view key) { return Get(key, Modules::indexLanguage); }

const std::string& AllLanguages::Text(std::string_view key, int item) {
    return Get(key, item, Modules::indexLanguage);
}

int AllLanguages::IndexOfCode(std::string_view code) {
    // The match is exact, including case: "FR" gives 2, "fr" gives -1.
    const auto found = std::find(listLangShort.begin(), listLangShort.end(), code);
    return found == listLangShort.end() ? -1 : static_cast<int>(found - listLangShort.begin());
}

const std::string& AllLanguages::LangShort(int indexLanguage) {
    return listLangShort[static_cast<std::size_t>(InTable(indexLanguage) ? indexLanguage : 0)];
}

FontId AllLanguages::FontA(int indexLanguage) { return FontFrom(listFontLangA, indexLanguage); }
FontId AllLanguages::FontB(int indexLanguage) { return FontFrom(listFontLangB, indexLanguage); }

const PictureHandle& AllLanguages::IconLang(int indexLanguage) {
    // Static, because the function returns a reference to it.
    static const PictureHandle none;
    if (indexLanguage >= 0 && static_cast<std::size_t>(indexLanguage) < listIconLang.size())
        return listIconLang[static_cast<std::size_t>(indexLanguage)];
    return none;
}

void LoadLanguageFonts(FontLibrary& fonts) {
    // Emptied first, so a second call replaces the fonts. Appended ones would sit past the
    // language indexes, and the old ones would still be found.
    AllLanguages::listFontLangA.clear();
    AllLanguages::listFontLangB.clear();
    // Following the order of the codes makes each font's position its language index, which FontA
    // and FontB rely on.
    for (const auto& code : AllLanguages::listLangShort) {
        AllLanguages::listFontLangA.push_back(fonts.LanguageFont(code, FontRole::A));
        AllLanguages::listFontLangB.push_back(fonts.LanguageFont(code, FontRole::B));
    }
}

}  // namespace lw
