// What a check of the localisation sees on screen: shown texts that stayed
// English while another language is chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace lw {

// The names of the shown texts under `root` whose content is the English
// text of a table key that reads otherwise in language `indexLanguage`.
std::vector<std::string> UntranslatedTexts(const ui::Widget& root, int indexLanguage);

}  // namespace lw
