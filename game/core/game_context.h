// What every subsystem needs to reach the running game: the engine runtime,
// the platform services, the content folder and the options of this run.
// One exists per run.
#pragma once

#include <filesystem>
#include <string>

#include "engine/runtime/runtime.h"
#include "game/platform/platform_services.h"

namespace lw {

struct GameOptions {
    bool autoplay = false;  // a built-in player swipes (soak runs, demos)
};

struct GameContext {
    Runtime& runtime;
    PlatformServices& platform;
    std::filesystem::path content;  // the content/ folder
    GameOptions options;
};

// The context of the running game; set by the application before any scene
// is built. Tests that build scenes directly set it too.
GameContext& Game();
bool HasGame();
void SetGame(GameContext* context);

}  // namespace lw
