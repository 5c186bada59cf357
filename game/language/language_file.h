// Reading and checking the language files: one JSON object per language,
// key -> text, nested keys -> arrays of texts. Private to the language module.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace lw {

// texts[key][item][language]; a plain key has one item.
using LanguageTexts = std::map<std::string, std::vector<std::vector<std::string>>, std::less<>>;

// `codes[0]` is the reference language whose placeholders, markup tags and
// markers every other language must keep. Throws ContentError listing every
// fault found.
LanguageTexts ReadLanguageFiles(const std::filesystem::path& folder, std::span<const std::string> codes);

// "{name}" placeholders the table fills in when it is built.
inline const std::vector<std::string> kLanguagePlaceholders{"gameName", "coinBonusInvite"};

}  // namespace lw
