// Connects the game core's links to the subsystems built above it (the
// language table, the hero, the track, the pages). Called once at start,
// after the content is loaded.
#pragma once

#include "game/core/game_context.h"

namespace lw {

void ConnectGameLinks(GameContext& game);

}  // namespace lw
