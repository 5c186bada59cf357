// The interface's painted pictures: a disc for round widgets and the item
// icons, described in content/ui/sprites.json and painted at start. Only a
// window draws them, so headless runs skip the painting.
#pragma once

#include <filesystem>

#include "engine/runtime/runtime.h"

namespace lw {

// Throws ContentError naming the file and the entry for a malformed list.
void PaintGameSprites(Runtime& runtime, const std::filesystem::path& file);

}  // namespace lw
