// Starting progress of recorded runs, as the preference store keeps it.
#include "game/app/recorded_progress.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace lw {
namespace {

constexpr const char* kStoreFile = "preferences.json";

}  // namespace

std::string ReadStartingProgress(const std::filesystem::path& folder) {
    std::ifstream in(folder / kStoreFile, std::ios::binary);
    // A missing file and a damaged one both give an empty object.
    if (!in) return "{}";
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a parse failure gives a discarded value, which is not an object and so
    // fails the check below.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) return "{}";
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void LayStartingProgress(const std::filesystem::path& folder, const std::string& progress) {
    // Checked before anything is created or written, so a refused folder stays as it was.
    if (std::filesystem::exists(folder / kStoreFile))
        throw std::runtime_error(folder.string() +
                                 " already holds progress; a recorded run brings its own, so give a new --store folder");
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / kStoreFile, std::ios::binary | std::ios::trunc);
    out << nlohmann::json::parse(progress).dump(1, '\t') << "\n";
    if (!out) throw std::runtime_error("cannot write the starting progress into " + folder.string());
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "laneway-replay-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards the pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the replay's store");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lw
