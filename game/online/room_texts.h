// The race dialogs' texts in the current language: each named text child of
// a dialog gets the localised text of its key and the language's font A.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/object.h"

namespace lw {

void ShowLocalisedTexts(GameObject& root, std::initializer_list<std::pair<const char*, const char*>> childKeys);

// The first line of a localised text ("COMPETITOR" of "COMPETITOR\n(Need to reset)").
std::string FirstLine(const std::string& text);

}  // namespace lw
