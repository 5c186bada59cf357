// The links, subsystem by subsystem.
#include "game/app/game_links.h"

#include "game/core/main_page_links.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"

namespace lw {
namespace {

void ConnectLanguage() {
    MainPageLinks::localised = [](std::string_view key) { return AllLanguages::Text(key); };
    MainPageLinks::languageFont = [](bool second) {
        return second ? AllLanguages::FontB(Modules::indexLanguage) : AllLanguages::FontA(Modules::indexLanguage);
    };
}

}  // namespace

void ConnectGameLinks(GameContext&) { ConnectLanguage(); }

}  // namespace lw
