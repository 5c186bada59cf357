// Application start-up and the three ways a run proceeds.
#include "game/app/game_app.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/driver/runner.h"
#include "engine/runtime/script_host.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/app/engine_test_scene.h"
#include "game/app/game_links.h"
#include "game/app/game_scenes.h"
#include "game/core/deployment_settings.h"
#include "game/core/loading_scene.h"
#include "game/core/modules.h"
#include "game/core/modules_registry.h"
#include "game/core/save_load_data.h"
#include "game/language/all_languages.h"
#include "game/language/language_choice.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// --content, else $LANEWAY_CONTENT, else the first content/ found walking up
// from the executable (a build tree sits inside the source tree).
fs::path FindContent(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("LANEWAY_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path at = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (; !at.empty() && at != at.parent_path(); at = at.parent_path())
        if (fs::exists(at / "content" / "config.json")) return at / "content";
    if (fs::exists("content/config.json")) return "content";
    throw ContentError("cannot find the content folder; give it with --content DIR");
}

void LoadContent(const fs::path& content, FontLibrary& fonts) {
    try {
        AllLanguages::Load(content / "language");
    } catch (const LanguageError& e) {
        throw ContentError(std::string("language content is broken:\n") + e.what());
    }
    AllLanguages::SetGameName(CurrentDeployment().gameName);
    LoadLanguageFonts(fonts);
    const auto errors = SharedAnimations().LoadFolder(content / "anim");
    if (!errors.empty()) {
        std::string all;
        for (const auto& e : errors) all += "\n  " + e;
        throw ContentError("animation content is broken:" + all);
    }
}

void ApplyDeployment(const fs::path& content, const fs::path& data, const AppOptions& options) {
    DeploymentSettings settings = LoadDeploymentSettings(content / "config.json");
    // A config.json in the data folder overrides the shipped one.
    if (fs::exists(data / "config.json")) settings = LoadDeploymentSettings(data / "config.json", settings);
    UseDeployment(ApplyDeploymentOptions(settings, options.deployment));
}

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

    RuntimeOptions runtimeOptions;
    runtimeOptions.headless = options.headless;
    runtimeOptions.seed = options.seed;
    runtimeOptions.storeFolder = options.store;
    runtimeOptions.deviceId = options.deviceId;
    runtimeOptions.audio = !options.mute;
    runtimeOptions.network = !options.headless || options.online;
    Runtime runtime(runtimeOptions);

    GameContext game{runtime, FindContent(options.content), {options.autoplay}};
    SetGame(&game);
    struct Unset {
        ~Unset() { SetGame(nullptr); }
    } unset;

    ApplyDeployment(game.content, runtime.DataFolder(), options);
    LoadContent(game.content, runtime.Fonts());
    ConnectLanguagesToStore(ReadLocaleEnvironment());
    SaveLoadData::UseStore(&runtime.Prefs());
    Modules::LoadDataSave(runtime.Device().id);
    RegisterModulesFields(runtime.Fields());
    ConnectGameLinks(game);
    RegisterEngineTestScene(runtime);
    RegisterGameScenes(game);
    // Headless runs start at the main scene, so scripts count their frames from the menu.
    const char* firstScene = options.headless ? "Main" : kLoadingScene;
    runtime.GetWorld().LoadScene(options.scene == "engine-test" ? "engine-test" : firstScene);

    RuntimeScriptHost host(runtime, !options.headless);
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
