// The "Loading" scene: a title, the progress bar of the terrain pool, the
// animated loading text and the closing transition, then the main scene.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/driver/field_registry.h"
#include "game/core/game_context.h"

namespace lw {

struct LoadingPool {
    ObjectRef object;                // the pool's object, kept across the scene load
    std::function<void()> start;     // starts filling the pool
    std::function<float()> percent;  // 0..1; empty: nothing to fill
};

inline constexpr const char* kLoadingScene = "Loading";

// Builds the scene into the world; it loads `nextScene` when the pool is full.
void BuildLoadingScene(GameContext& game, const LoadingPool& pool, const std::string& nextScene = "Main");

// "loading.bar" (the progress bar's fill, null outside the loading scene),
// "loading.curtain" (the closing transition is still on screen) and
// "loading.screenWhole" (the frame shows no empty or half-built scene).
void RegisterLoadingFields(FieldRegistry& fields, World& world);

}  // namespace lw
