// Application start-up and the three ways a run proceeds.
#include "game/app/game_app.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/driver/run_recorder.h"
#include "engine/driver/runner.h"
#include "game/app/game_session.h"
#include "game/app/recorded_progress.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Kept in the data folder, so a player can share how a score was made.
constexpr const char* kLastRunRecord = "last-run.lw";

bool WriteDump(ScriptHost& host, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << host.Dump().dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int RunApp(const AppOptions& given) {
    AppOptions options = given;
    if (options.headless) SetLogLevel(LogLevel::Warn);
    // Parse the script first: a bad line stops the run before anything starts.
    Script script;
    if (!options.script.empty()) script = LoadScript(options.script);
    // A recorded run names its own seed, first scene and starting progress;
    // without --store it plays in a scratch store, never in the player's.
    if (script.seed) options.seed = *script.seed;
    if (!script.startScene.empty()) options.firstScene = script.startScene;
    std::optional<ScratchFolder> scratch;
    if (!script.startProgress.empty()) {
        if (options.store.empty()) options.store = scratch.emplace().Path().string();
        LayStartingProgress(options.store, script.startProgress);
    }
    // The built-in player's moves are not input, so its runs are not recorded.
    const bool recording = !options.autoplay && (!options.record.empty() || !options.headless);
    const std::string startProgress =
        recording ? ReadStartingProgress(options.store.empty() ? DefaultDataFolder() : fs::path(options.store)) : "";

    GameSession session(options);
    Runtime& runtime = session.GetRuntime();
    RuntimeScriptHost& host = session.Host();
    if (recording && !options.record.empty()) {
        runtime.StartRecording(
            std::make_unique<RunRecorder>(options.record, options.seed, session.FirstScene(), startProgress));
    } else if (recording) {
        // Keeping the last run is a courtesy: a data folder that cannot take it does not stop the game.
        try {
            runtime.StartRecording(std::make_unique<RunRecorder>(runtime.DataFolder() / kLastRunRecord, options.seed,
                                                                 session.FirstScene(), startProgress));
        } catch (const std::runtime_error& e) {
            LogWarn(e.what());
        }
    }
    int code = 0;
    if (!options.script.empty()) {
        const ScriptResult result = RunScript(script, host, std::cout);
        if (result.exitCode != 0) std::cerr << result.message << "\n";
        code = result.exitCode;
    }
    if (code == 0) {
        if (options.frames) {
            for (long i = 0; i < *options.frames && !runtime.QuitRequested(); ++i) host.AdvanceFrame();
        } else if (!options.headless && options.script.empty()) {
            runtime.RunInteractive();
        }
    }
    if (!options.dump.empty() && !WriteDump(host, options.dump)) {
        std::cerr << "laneway: cannot write " << options.dump << "\n";
        return 2;
    }
    return code;
}

}  // namespace lw
