// The running engine: one world with its physics, the platform (a window or
// headless), input, interface, text, audio, HTTP and the preference store,
// and the frame that ties them together in a fixed order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/driver/field_registry.h"
#include "engine/driver/run_recorder.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/http/http.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/render/renderer.h"
#include "engine/scene_physics/scene_physics.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui.h"
#include "engine/ui_render/ui_renderer.h"

namespace lw {

struct RuntimeOptions {
    bool headless = true;
    std::uint64_t seed = 1;
    std::filesystem::path storeFolder;  // empty: the default data folder
    std::string deviceId;               // empty: the generated one
    bool audio = true;                  // headless runs never open a device
    bool network = true;                // headless runs are offline unless asked
    WindowSettings window;
};

class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& GetWorld() { return *world_; }
    ScenePhysics& Physics() { return *physics_; }
    Platform& GetPlatform() { return *platform_; }
    // Null in headless runs.
    Renderer* GetRenderer() { return renderer_.get(); }
    HeadlessPlatform* Headless() { return headless_; }
    Input& GetInput() { return input_; }
    ui::Ui& Ui() { return ui_; }
    UiRenderer& UiDraw() { return *uiRenderer_; }
    FontLibrary& Fonts() { return *fonts_; }
    TextSystem& Text() { return *text_; }
    AudioDevice& Audio() { return *audio_; }
    HttpClient& Http() { return *http_; }
    Preferences& Prefs() { return *prefs_; }
    const DeviceIdentity& Device() const { return device_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // "" when progress is kept; else what is wrong with the data folder (the
    // store then lives in memory and the log stays on stderr).
    const std::string& DataFolderProblem() const { return dataFolderProblem_; }
    FieldRegistry& Fields() { return fields_; }
    const FrameStats& LastFrameStats() const { return stats_; }
    const RuntimeOptions& Options() const { return options_; }

    // Called when the window loses focus (the game pauses).
    std::function<void()> onFocusLost;
    // The next frame starts as if the window had lost focus.
    void QueueFocusLost() { focusLostQueued_ = true; }

    // From the next frame on, every frame's step and input go to `recorder`.
    void StartRecording(std::unique_ptr<RunRecorder> recorder) { recorder_ = std::move(recorder); }

    // One frame of `dt` seconds: events, input, interface, world, drawing.
    // The picture drawn is shown when the next frame draws, so frames run
    // back to back overlap the driver's work.
    void Frame(double dt);
    // Shows the last picture drawn now. A loop that waits between frames
    // calls it before waiting; held over the wait, the picture would show a
    // frame late.
    void PresentPending();
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Real-time play at the clock's frame-rate cap until the window closes.
    void RunInteractive();
    // Draws the current state again and saves it; "" or why it failed.
    std::string Screenshot(const std::filesystem::path& file);
    // The world as the main camera sees it, without the interface, drawn
    // into an offscreen picture of this size and read back; nullopt headless.
    std::optional<Image> CaptureView(int width, int height);

private:
    void PumpEvents();
    void Record(double dt);
    void Draw(const std::filesystem::path& screenshot);

    RuntimeOptions options_;
    std::filesystem::path dataFolder_;
    std::string dataFolderProblem_;
    std::unique_ptr<Platform> platform_;
    HeadlessPlatform* headless_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ScenePhysics> physics_;
    std::unique_ptr<SceneGraphics> graphics_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<TextSystem> text_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Preferences> prefs_;
    DeviceIdentity device_;
    Input input_;
    ui::Ui ui_;
    FieldRegistry fields_;
    lw::Frame frame_;  // reused every frame
    lw::Frame captureFrame_;
    RenderTargetHandle captureTarget_;
    PixelSize captureSize_{0, 0};
    FrameStats stats_;
    bool quit_ = false;
    bool presentPending_ = false;  // drawn into the back buffer, not yet swapped
    bool focusLostQueued_ = false;
    bool focusLostThisFrame_ = false;
    std::unique_ptr<RunRecorder> recorder_;
};

}  // namespace lw
