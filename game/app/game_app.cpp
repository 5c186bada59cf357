// Application start-up and the three ways a run proceeds.
#include "game/app/game_app.h"

#include <fstream>
#include <iostream>

#include "engine/base/log.h"
#include "engine/driver/runner.h"
#include "game/app/game_session.h"

namespace lw {
namespace {

bool WriteDump(ScriptHost& host, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << host.Dump().dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int RunApp(const AppOptions& options) {
    if (options.headless) SetLogLevel(LogLevel::Warn);
    // Parse the script first: a bad line stops the run before anything starts.
    Script script;
    if (!options.script.empty()) script = LoadScript(options.script);

    GameSession session(options);
    Runtime& runtime = session.GetRuntime();
    RuntimeScriptHost& host = session.Host();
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
