// Fills the ports of a new scene that reach the language table; every scene
// the app builds starts with them. Also lets the main page's buttons grow
// with their labels, so that long translations stay whole.
#pragma once

#include "game/core/scene_ports.h"

namespace lw {

void ConnectLanguagePorts(ScenePorts& ports);

// `main` is the main page's root (Modules.containMainGame).
void AutoScaleMenuLabels(GameObject& main);

}  // namespace lw
