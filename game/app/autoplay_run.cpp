// The start of an autoplayed headless run.
#include "game/app/autoplay_run.h"

#include "engine/driver/script.h"
#include "game/core/modules.h"

namespace lw {

AppOptions AutoplayRunOptions(std::uint64_t seed, std::string store, std::string deviceId) {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = seed;
    options.store = std::move(store);
    options.deviceId = std::move(deviceId);
    return options;
}

bool FrameIntoPlay(GameSession& session, int maxFrames) {
    Runtime& runtime = session.GetRuntime();
    // The tutorial would hold the run and hide every pickup. Written through
    // the store, since the main scene loads the progress again.
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    int frames = 0;
    for (; frames < maxFrames && !session.Host().Click("ButtonPlay").empty(); ++frames) {
        runtime.Frame(kDefaultFrameSeconds);
    }
    for (; frames < maxFrames && Modules::statusGame != StatusGame::play; ++frames) runtime.Frame(kDefaultFrameSeconds);
    return Modules::statusGame == StatusGame::play;
}

}  // namespace lw
