// The game context a test hands the game's parts: its own runtime's world,
// input, interface, sound device and fields, with a platform double.
#pragma once

#include <filesystem>
#include <utility>

#include "engine/runtime/runtime.h"
#include "game/core/game_context.h"
#include "game/platform/platform_services.h"

namespace lw::test {

inline GameContext RuntimeGame(Runtime& runtime, PlatformServices& platform, std::filesystem::path content = {}) {
    return {runtime.GetWorld(),  runtime.GetInput(),          runtime.Ui(),       runtime.Audio(), runtime.Fields(),
            platform,            runtime.Device().id,         runtime.DataFolderProblem(), std::move(content), GameOptions{}};
}

}  // namespace lw::test
