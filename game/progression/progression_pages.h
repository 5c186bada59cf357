// Builds the shop (and the character page) into the current scene: layouts,
// behaviours, scene data and button wiring, handed to Modules and opened
// through the scene's page port; plus the driver's view of them.
#pragma once

#include "engine/core/object.h"
#include "engine/driver/field_registry.h"
#include "game/core/game_context.h"

namespace lw {

class ScenePorts;

// Sets Modules::containShopItem (hidden) and chains the scene's
// callStartPage port so the menu and the result page open it. Throws
// ContentError when a layout or content/shop.json is broken.
void BuildProgressionPages(GameContext& game, ScenePorts& ports);

// CallStart of the page whose "MainCamera" this is; false when it is not one of these.
bool CallStartProgressionPage(GameObject& pageCamera);

// "shop.costItems": the single-use items' prices by code.
void RegisterProgressionFields(FieldRegistry& fields);

}  // namespace lw
