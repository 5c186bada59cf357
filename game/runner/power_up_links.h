// The power-ups' part of the main scene: the models and timer panels, the
// run-start item buttons' effect on the hero, and the dump fields.
#pragma once

#include <filesystem>

#include "engine/core/world.h"

namespace lw {

class FieldRegistry;
class ScenePorts;

// Once per main scene, after the HUD's feedback templates and before the
// run starts: BuildPowerUps (speed lines under `camera`), the item buttons'
// port to HeroController.RunFunctionItem on Modules.mainCharacter, and the fields.
void ConnectPowerUps(World& world, const std::filesystem::path& contentDir, GameObject* camera,
                     FieldRegistry& fields, ScenePorts& ports);

// "panel.<kind>": physics steps left on that power-up's timer panel, -1 when
// none is open (kinds: sneaker, magnet, jetpack, xpoint, hoverboard,
// hoverbike); "panelCount". For scripts, "debug.pickup" takes an item kind
// by name and lays that item on the hero, who picks it up on the next step;
// "debug.frontHit" (any value) hits the hero head-on as an obstacle would.
void RegisterPowerUpFields(FieldRegistry& fields);

}  // namespace lw
