// Display copies of a character for the pages around a run: no physics, held
// in one looping pose, and never the run's hero (Modules.mainCharacter).
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "game/core/scene_ports.h"

namespace lw {

// The character `code` (the first one outside the catalogue) under `parent`:
// idle and stunned copies lose their shadow too (display mode 2), a running
// one keeps it (mode 1); both put the parts of listObjectHide away. The pose
// starts with the copy's first frame.
GameObject& CreateHeroDisplay(World& world, const std::filesystem::path& contentDir, const std::string& code,
                              GameObject* parent, CharacterPose pose);
// Changes the looping pose of a display copy.
void PoseHeroDisplay(GameObject& display, CharacterPose pose);

}  // namespace lw
