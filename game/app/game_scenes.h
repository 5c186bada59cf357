// The game's scenes: the loading scene and the main scene, assembled from
// what each subsystem builds.
#pragma once

#include "engine/runtime/runtime.h"
#include "game/core/game_context.h"

namespace lw {

void RegisterGameScenes(GameContext& game, Runtime& runtime);

}  // namespace lw
