// Boot of one game: runtime settings from the command line, deployment,
// content, progress store, links and scenes, in the order they depend on.
#include "game/app/game_session.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/app/bridge_fields.h"
#include "game/app/engine_test_scene.h"
#include "game/app/game_scenes.h"
#include "game/app/game_sprites.h"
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

// Carries the command line into a running game. The options first become runtime settings, then
// the content folder is found, and the constructor applies the deployment, loads content and the
// saved data, and registers fields and scenes before it loads the first scene. Later steps read
// what earlier ones left in shared state, such as CurrentDeployment, so their order matters.
// Broken content ends the boot with a ContentError.
RuntimeOptions RuntimeOptionsFor(const AppOptions& options) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.headless = options.headless;
    runtimeOptions.seed = options.seed;
    runtimeOptions.storeFolder = options.store;
    runtimeOptions.deviceId = options.deviceId;
    runtimeOptions.audio = !options.mute;
    runtimeOptions.network = !options.headless || options.online;
    return runtimeOptions;
}

// --content, else $LANEWAY_CONTENT, else the first content/ found walking up
// from the executable (a build tree sits inside the source tree).
fs::path FindContent(const std::string& given) {
    // An explicit folder is taken as given, without looking for config.json in it.
    if (!given.empty()) return given;
    if (const char* env = std::getenv("LANEWAY_CONTENT"); env && *env) return env;
    // With an error code the lookup does not throw: on failure the path is empty, the walk is
    // skipped and the working directory is tried next.
    std::error_code ec;
    fs::path at = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Ends at the root, which is its own parent. For /src/build/bin/game it tries /src/build/bin,
    // /src/build and /src.
    for (; !at.empty() && at != at.parent_path(); at = at.parent_path())
        if (fs::exists(at / "content" / "config.json")) return at / "content";
    if (fs::exists("content/config.json")) return "content";
    throw ContentError(ContentProblem{"", 0, "", "cannot find the content folder; give it with --content DIR"});
}

void LoadContent(const fs::path& content, FontLibrary& fonts) {
    try {
        AllLanguages::Load(content / "language");
    } catch (const ContentError& e) {
        // Puts a heading in front of the language problems and throws them again as one list.
        std::vector<ContentProblem> problems{{"", 0, "", "language content is broken:"}};
        problems.insert(problems.end(), e.Problems().begin(), e.Problems().end());
        throw ContentError(std::move(problems));
    }
    // Reads the deployment, so ApplyDeployment must have run.
    AllLanguages::SetGameName(CurrentDeployment().gameName);
    LoadLanguageFonts(fonts);
    // LoadFolder returns its errors as a list; they are joined so that a single throw reports them
    // all.
    const auto errors = SharedAnimations().LoadFolder(content / "anim");
    if (!errors.empty()) {
        std::string all;
        for (const auto& e : errors) all += "\n  " + e;
        throw ContentError(ContentProblem{"", 0, "", "animation content is broken:" + all});
    }
}

// Settings come in layers, later ones winning: the shipped config.json, the data folder's, then
// the command line.
void ApplyDeployment(const fs::path& content, const fs::path& data, const AppOptions& options) {
    DeploymentSettings settings = LoadDeploymentSettings(content / "config.json");
    // A config.json in the data folder overrides the shipped one.
    if (fs::exists(data / "config.json")) settings = LoadDeploymentSettings(data / "config.json", settings);
    UseDeployment(ApplyDeploymentOptions(settings, options.deployment));
}

}  // namespace

// Members are built in the order the class declares them, and game_ and host_ are made from
// runtime_, so runtime_ has to stay declared before them.
GameSession::GameSession(const AppOptions& options)
    : runtime_(RuntimeOptionsFor(options)),
      game_{runtime_.GetWorld(), runtime_.GetInput(), runtime_.Ui(),  runtime_.Audio(), runtime_.Fields(),
            platform_, runtime_.Device().id, runtime_.DataFolderProblem(), FindContent(options.content),
            {options.autoplay}},
      host_(runtime_, !options.headless || options.realtime) {
    ApplyDeployment(game_.content, runtime_.DataFolder(), options);
    ConfigureDesktopPlatform(platform_, CurrentDeployment());
    LoadContent(game_.content, runtime_.Fonts());
    PaintGameSprites(runtime_, game_.content / "ui" / "sprites.json");
    ConnectLanguagesToStore(ReadLocaleEnvironment());
    // The store must be attached before LoadDataSave on the next line reads the saved data.
    SaveLoadData::UseStore(&runtime_.Prefs());
    Modules::LoadDataSave(runtime_.Device().id, platform_.LocalTime());
    RegisterModulesFields(runtime_.Fields());
    RegisterBridgeFields(runtime_, platform_);
    runtime_.Fields().Add(
        "clock.shift", [this] { return nlohmann::json(platform_.ClockShift()); },
        [this](const std::string& text) -> std::string {
            long long seconds = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // The whole text must be a number: "-3600" passes, while "12x", "1.5", an empty text
            // and values too large for long long are refused. An empty reply means success.
            if (ec != std::errc() || end != text.data() + text.size()) return "expected whole seconds";
            platform_.SetClockShift(seconds);
            return "";
        });
    RegisterEngineTestScene(runtime_);
    RegisterGameScenes(game_, runtime_);
    // Headless runs start at the main scene, so scripts count their frames from the menu.
    firstScene_ = options.scene == "engine-test" ? "engine-test" : options.headless ? "Main" : kLoadingScene;
    // An explicit first scene, such as one named by a recorded script, overrides both --scene and
    // the headless default.
    if (!options.firstScene.empty()) firstScene_ = options.firstScene;
    // Comes last, since the scene must be registered and its steps use the content loaded above.
    runtime_.GetWorld().LoadScene(firstScene_);
}

}  // namespace lw
