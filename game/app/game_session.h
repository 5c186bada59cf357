// One booted game: the runtime, the game context, the content, the progress
// store and the scenes, ready to be driven frame by frame by a script host.
#pragma once

#include "engine/runtime/runtime.h"
#include "engine/runtime/script_host.h"
#include "game/app/app_options.h"
#include "game/core/game_context.h"
#include "game/platform/desktop_platform.h"

namespace lw {

class GameSession {
public:
    // Boots everything and loads the first scene; throws ContentError for
    // broken content. Only one session may exist at a time.
    explicit GameSession(const AppOptions& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Runtime& GetRuntime() { return runtime_; }
    RuntimeScriptHost& Host() { return host_; }
    const std::string& FirstScene() const { return firstScene_; }

private:
    Runtime runtime_;
    DesktopPlatform platform_;
    GameContext game_;
    RuntimeScriptHost host_;
    std::string firstScene_;
};

}  // namespace lw
