// The localisation table: every player-visible text in the eleven interface
// languages, read from one JSON file per language and checked at start, with
// each language's own name, code, fonts and flag.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/content_error.h"
#include "engine/text/font_library.h"
#include "game/core/modules_field_list.h"

namespace lw {

inline constexpr int kLanguageCount = 11;
// Widgets without a language font use the first font of the library.
inline constexpr FontId kDefaultFont = 0;

class AllLanguages {
public:
    AllLanguages() = delete;

    static const std::vector<std::string> listLanguage;  // each language's own name
    static const std::vector<std::string> listLangShort;  // what the store keeps
    static const std::vector<bool> listSupport;

    // Supplied by the scene's resources at start, in language order.
    static inline PictureList listIconLang;
    static inline std::vector<FontId> listFontLangA;  // titles, labels, buttons
    static inline std::vector<FontId> listFontLangB;  // descriptions, longer texts

    // Reads "<code>.json" for every language from `folder`. On any fault the
    // table keeps what it had and ContentError lists every fault found.
    // "{coinBonusInvite}" takes Modules::coinBonusInvite as it is now.
    static void Load(const std::filesystem::path& folder);
    static bool Loaded();

    // The product's display name inside the composed texts ("{gameName}").
    static const std::string& gameName();
    static void SetGameName(std::string name);

    // A language index outside the table reads English. An unknown key, or an
    // item outside a nested key, reads "" (and is logged once per key).
    static const std::string& Get(std::string_view key, int indexLanguage);
    static const std::string& Get(std::string_view key, int item, int indexLanguage);
    static int ItemCount(std::string_view key);
    // The same in Modules::indexLanguage.
    static const std::string& Text(std::string_view key);
    static const std::string& Text(std::string_view key, int item);

    // Position of a stored code in listLangShort, or -1.
    static int IndexOfCode(std::string_view code);
    // Short code of a language; English outside the table.
    static const std::string& LangShort(int indexLanguage);
    // Bounds-checked: English's font, then kDefaultFont, when the list lacks the index.
    static FontId FontA(int indexLanguage);
    static FontId FontB(int indexLanguage);
    // "" when the resources brought no flag for it.
    static const PictureHandle& IconLang(int indexLanguage);
};

// Fills listFontLangA and listFontLangB from the library's language fonts.
void LoadLanguageFonts(FontLibrary& fonts);

}  // namespace lw
