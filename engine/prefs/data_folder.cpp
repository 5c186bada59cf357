// Where the store lives on desktop Linux, following the XDG base-directory
// rules.
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/prefs/preferences.h"

namespace lw {

std::filesystem::path DefaultDataFolder() {
    std::filesystem::path base;
    std::error_code ec;
    // Relative XDG paths are invalid by the base-directory rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::current_path(ec);
    }
    std::filesystem::path folder = base / "laneway";
    std::filesystem::create_directories(folder, ec);
    if (ec) LogWarn("cannot create " + folder.string() + ": " + ec.message());
    return folder;
}

}  // namespace lw
