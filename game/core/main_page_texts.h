// Localised texts and language fonts as the main page and its dialogs use
// them, through the scene's language ports when they are set.
#pragma once

#include <string>
#include <string_view>

namespace lw {

std::string Localised(std::string_view key);
// Font A (titles, labels, buttons) or, with `second`, font B (longer texts).
int LanguageFontId(bool second);

}  // namespace lw
