// The catalogue is the listing of content/characters: the stored text is only
// compared with the names found there.
#include "game/runner/character_catalogue.h"

#include <algorithm>

#include "engine/base/log.h"

namespace lw {
namespace {

bool IsCode(std::string_view text) {
    return !text.empty() && text.size() <= 8 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

}  // namespace

std::string CatalogueCharacterCode(const std::filesystem::path& contentDir, std::string_view code) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "characters", ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && IsCode(stem) && stem == code) return stem;
    }
    LogWarn("character code not in the catalogue; the first character runs");
    return std::string(kFirstCharacter);
}

}  // namespace lw
