// Application start-up and the three ways a run proceeds.
#include "game/app/game_app.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/base/log.h"
#include "engine/driver/run_recorder.h"
#include "engine/driver/runner.h"
#include "game/app/game_session.h"

namespace lw {
namespace {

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
    // A recorded run names its own seed and first scene.
    if (script.seed) options.seed = *script.seed;
    if (!script.startScene.empty()) options.firstScene = script.startScene;

    GameSession session(options);
    Runtime& runtime = session.GetRuntime();
    RuntimeScriptHost& host = session.Host();
    if (!options.record.empty() || !options.headless) {
        const std::filesystem::path file =
            options.record.empty() ? runtime.DataFolder() / kLastRunRecord : std::filesystem::path(options.record);
        runtime.StartRecording(std::make_unique<RunRecorder>(file, options.seed, session.FirstScene()));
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
