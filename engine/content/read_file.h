// Checked loading of a content file, for every format: a file that is
// missing or cannot be read is an error naming it, never an empty text.
#pragma once

#include <filesystem>
#include <string>

#include "engine/base/content_error.h"

namespace lw {

std::string ReadContentFile(const std::filesystem::path& file);

}  // namespace lw
