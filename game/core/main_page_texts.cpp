// Falls back to the key and the default font while the scene has no
// language ports (tests, tools).
#include "game/core/main_page_texts.h"

#include "game/core/scene_ports.h"

namespace lw {

std::string Localised(std::string_view key) {
    if (const ScenePorts* ports = CurrentPorts(); ports && ports->localised) return ports->localised(key);
    return std::string(key);
}

int LanguageFontId(bool second) {
    if (const ScenePorts* ports = CurrentPorts(); ports && ports->languageFont) return ports->languageFont(second);
    return 0;
}

}  // namespace lw
