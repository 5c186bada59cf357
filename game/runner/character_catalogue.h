// The character catalogue: the codes a stored or chosen character may name.
// A code is looked up here and never turned into a file path itself, so a
// tampered store can neither stop the start nor reach another file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lw {

inline constexpr std::string_view kFirstCharacter = "001";

// `code` when contentDir/characters holds its template (a file named by a
// short digit string, "001.json"), else the first character's code.
std::string CatalogueCharacterCode(const std::filesystem::path& contentDir, std::string_view code);

}  // namespace lw
