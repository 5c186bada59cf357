// Fills the ports of a new scene that reach the language table; every scene
// the app builds starts with them. Also lets the main page's buttons grow
// with their labels, so that long translations stay whole.
#pragma once

#include "engine/driver/field_registry.h"
#include "engine/ui/widget.h"
#include "game/core/scene_ports.h"

namespace lw {

void ConnectLanguagePorts(ScenePorts& ports);
// "ui.untranslatedTexts": the shown texts under `root` left in English.
void RegisterLanguageFields(FieldRegistry& fields, const ui::Widget& root);

// `main` is the main page's root (Modules.containMainGame).
void AutoScaleMenuLabels(GameObject& main);

}  // namespace lw
