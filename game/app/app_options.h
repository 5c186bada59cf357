// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lw {

struct AppOptions {
    bool headless = false;
    std::uint64_t seed = 1;
    std::string store;
    std::string deviceId;
    std::string script;
    std::string dump;
    std::string record;       // the run's record; windowed runs keep one in the data folder anyway
    std::string firstScene;   // empty: the mode's usual first scene
    std::optional<long> frames;
    std::string scene = "game";  // or "engine-test"
    std::string content;
    bool autoplay = false;
    bool mute = false;
    bool online = false;             // headless runs use the network only when asked
    bool realtime = false;           // headless frames paced in real time, as a window's are
    std::vector<std::string> deployment;  // --score-url and friends, for the deployment settings
};

// Throws std::runtime_error with the message for a bad command line.
AppOptions ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();

}  // namespace lw
