// What the game core is handed of the running game: the world, the input,
// the interface, the sound device, the dump fields, the
// platform services, the device id and data-folder state, the content folder
// and the options of this run. The app fills it from its runtime; one exists per run.
#pragma once

#include <filesystem>
#include <string>

namespace lw {

class AudioDevice;
class FieldRegistry;
class Input;
class PlatformServices;
class World;
namespace ui {
class Ui;
}

struct GameOptions {
    bool autoplay = false;  // a built-in player swipes (soak runs, demos)
};

struct GameContext {
    World& world;
    Input& input;
    ui::Ui& ui;
    AudioDevice& audio;
    FieldRegistry& fields;
    PlatformServices& platform;
    std::string deviceId;           // the tamper key's source
    std::string dataFolderProblem;  // why progress cannot be kept; "" when it can
    std::filesystem::path content;  // the content/ folder
    GameOptions options;
};

}  // namespace lw
