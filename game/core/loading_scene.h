// The "Loading" scene: a title, the progress bar of the terrain pool, the
// animated loading text and the closing transition, then the main scene.
#pragma once

#include <functional>

#include "game/core/game_context.h"

namespace lw {

struct LoadingPool {
    std::function<void()> start;     // starts filling the pool
    std::function<float()> percent;  // 0..1; empty: nothing to fill
};

inline constexpr const char* kLoadingScene = "Loading";

// Registers the scene; it loads `nextScene` when the pool is full.
void RegisterLoadingScene(GameContext& game, LoadingPool pool, const std::string& nextScene = "Main");

}  // namespace lw
