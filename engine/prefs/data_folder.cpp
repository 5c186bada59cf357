// Where the store lives on desktop Linux, following the XDG base-directory
// rules, and whether progress can be kept there.
#include <cstdlib>
#include <fstream>
#include <system_error>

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
    // Made when it can be; DataFolderProblem tells the caller when not.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string DataFolderProblem(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) return "is not a folder";
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot be created (" + ec.message() + ")";
    // Permission bits do not tell about read-only mounts or ACLs: try a file.
    const std::filesystem::path probe = folder / ".write-test";
    bool written = static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc) << "ok");
    written = written && std::filesystem::exists(probe, ec);
    std::filesystem::remove(probe, ec);
    return written ? "" : "is not writable";
}

}  // namespace lw
