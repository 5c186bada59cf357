// Falls back to the key and the runtime's own language fonts while the
// language table is not linked in (tests, tools).
#include "game/core/main_page_texts.h"

#include "game/core/game_context.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"

namespace lw {

std::string Localised(std::string_view key) {
    if (const ScenePorts* ports = CurrentPorts(); ports && ports->localised) return ports->localised(key);
    return std::string(key);
}

int LanguageFontId(bool second) {
    if (const ScenePorts* ports = CurrentPorts(); ports && ports->languageFont) return ports->languageFont(second);
    if (!HasGame()) return 0;
    const auto& codes = Modules::languages.shortCodes;
    const int index = Modules::indexLanguage;
    const std::string code = index >= 0 && index < static_cast<int>(codes.size()) ? codes[index] : "EN";
    return Game().runtime.Fonts().LanguageFont(code, second ? FontRole::B : FontRole::A);
}

}  // namespace lw
