// The language ports.
#include "game/app/game_links.h"

#include "game/core/modules.h"
#include "game/language/all_languages.h"

namespace lw {

void ConnectLanguagePorts(ScenePorts& ports) {
    ports.localised = [](std::string_view key) { return AllLanguages::Text(key); };
    ports.localisedItem = [](std::string_view key, int item) { return AllLanguages::Text(key, item); };
    ports.languageFont = [](bool second) {
        return second ? AllLanguages::FontB(Modules::indexLanguage) : AllLanguages::FontA(Modules::indexLanguage);
    };
}

}  // namespace lw
