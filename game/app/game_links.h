// Fills the ports of a new scene that reach the language table; every scene
// the app builds starts with them.
#pragma once

#include "game/core/scene_ports.h"

namespace lw {

void ConnectLanguagePorts(ScenePorts& ports);

}  // namespace lw
