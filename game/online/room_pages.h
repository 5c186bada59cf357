// Builds the race's parts into the main scene: the room service's manager
// (made once and kept across scene loads), the quick match, the room list,
// the room dialog, the race's corner panel and its result dialog, wired to
// the main page's Online button and to the scene's race ports.
#pragma once

#include "engine/driver/field_registry.h"
#include "engine/runtime/runtime.h"
#include "game/core/game_context.h"

namespace lw {

class PageMainGame;
class ScenePorts;

// Throws ContentError when a layout under content/ui is broken.
void BuildRoomPages(GameContext& game, Runtime& runtime, PageMainGame& page, ScenePorts& ports);

// "online.connected", "online.inRoom", "online.players", "online.master",
// "online.raceResult" ("win", "lose" or "none"), "online.rooms" (the rows
// the room list shows) and "online.refusedProcedures".
void RegisterRoomFields(FieldRegistry& fields);

}  // namespace lw
