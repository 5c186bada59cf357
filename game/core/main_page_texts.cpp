// Falls back to the key and the runtime's own language fonts while the
// language table is not linked in (tests, tools).
#include "game/core/main_page_texts.h"

#include "game/core/game_context.h"
#include "game/core/main_page_links.h"
#include "game/core/modules.h"

namespace lw {

std::string Localised(std::string_view key) {
    if (MainPageLinks::localised) return MainPageLinks::localised(key);
    return std::string(key);
}

int LanguageFontId(bool second) {
    if (MainPageLinks::languageFont) return MainPageLinks::languageFont(second);
    if (!HasGame()) return 0;
    const auto& codes = Modules::languages.shortCodes;
    const int index = Modules::indexLanguage;
    const std::string code = index >= 0 && index < static_cast<int>(codes.size()) ? codes[index] : "EN";
    return Game().runtime.Fonts().LanguageFont(code, second ? FontRole::B : FontRole::A);
}

}  // namespace lw
