// Frame order: platform events into input; the interface takes its touches;
// HTTP transfers advance; the world steps (behaviours, physics, timers,
// animation); the previous frame is presented; then the scene and the
// interface are drawn.
#include "engine/runtime/runtime.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/runtime/offline_http.h"
#include "engine/text/markup.h"
#include "engine/base/utf8.h"

namespace lw {
namespace {

// Names of shown texts whose colour tags would be drawn as written, because
// the text is not marked rich: a player would read "<color=...>".
void CollectUnparsedMarkup(const ui::Widget& widget, nlohmann::json& names) {
    if (!widget.active) return;
    if (const auto* text = dynamic_cast<const ui::Text*>(&widget); text && !text->style.rich) {
        const std::u32string raw = DecodeUtf8(text->content);
        if (ParseMarkup(raw, true).text != raw) names.push_back(text->name);
    }
    for (const auto& child : widget.Children()) CollectUnparsedMarkup(*child, names);
}

// Shown auto-sized texts that a player cannot read whole: cut off even at
// their smallest size, or shrunk by more than a third of their own size.
void CollectSqueezedTexts(const ui::Widget& widget, nlohmann::json& names) {
    if (!widget.active) return;
    if (const auto* text = dynamic_cast<const ui::Text*>(&widget); text && text->autoSize && !text->content.empty())
        if (text->Overflows() || 3.0f * text->ResolvedFontSize() < 2.0f * text->style.fontSize)
            names.push_back(text->name);
    for (const auto& child : widget.Children()) CollectSqueezedTexts(*child, names);
}

}  // namespace

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    dataFolder_ = options.storeFolder.empty() ? DefaultDataFolder() : options.storeFolder;
    dataFolderProblem_ = lw::DataFolderProblem(dataFolder_);
    const bool keepProgress = dataFolderProblem_.empty();
    if (!keepProgress) {
        LogError("progress will not be kept: the data folder " + dataFolder_.string() + " " + dataFolderProblem_ +
                 ". Choose another with --store DIR, or set XDG_DATA_HOME (the folder is $XDG_DATA_HOME/laneway).");
    } else if (!options.headless) {
        SetLogFile(dataFolder_ / "laneway.log");
    }
    if (options.headless) {
        auto headless = std::make_unique<HeadlessPlatform>();
        headless_ = headless.get();
        platform_ = std::move(headless);
    } else {
        platform_ = CreateSdlPlatform(options.window);
        renderer_ = std::make_unique<Renderer>();
    }
    world_ = std::make_unique<World>(options.seed);
    physics_ = std::make_unique<ScenePhysics>(*world_);
    graphics_ = std::make_unique<SceneGraphics>(renderer_.get());
    fonts_ = std::make_unique<FontLibrary>();
    text_ = std::make_unique<TextSystem>(*fonts_);
    uiRenderer_ = std::make_unique<UiRenderer>(*text_, renderer_.get());
    ui_.SetTextMeasurer(uiRenderer_.get());
    audio_ = std::make_unique<AudioDevice>(options.audio && !options.headless);
    if (options.network) {
        http_ = CreateCurlHttpClient();
    } else {
        http_ = std::make_unique<OfflineHttpClient>();
    }
    prefs_ = std::make_unique<Preferences>(dataFolder_, keepProgress);
    device_ = LoadOrCreateDeviceIdentity(dataFolder_, options.deviceId, keepProgress);
    platform_->SetVsync(options.window.vsync);
    fields_.Add("engine.objectCount", [this] { return nlohmann::json(world_->ObjectCount()); });
    fields_.Add("ui.unparsedMarkup", [this] {
        nlohmann::json names = nlohmann::json::array();
        CollectUnparsedMarkup(ui_.Root(), names);
        return names;
    });
    fields_.Add("ui.squeezedTexts", [this] {
        nlohmann::json names = nlohmann::json::array();
        CollectSqueezedTexts(ui_.Root(), names);
        return names;
    });
}

Runtime::~Runtime() {
    recorder_.reset();
    prefs_->WaitForWrites();
    // Objects go first, while the systems and the interface they use still
    // stand; then the systems; then the world itself.
    world_->DestroyAll();
    physics_.reset();
    world_.reset();
}

void Runtime::PumpEvents() {
    focusLostThisFrame_ = false;
    auto handle = [this](PlatformEvent& e) {
        switch (e.type) {
            case PlatformEvent::Type::Quit: quit_ = true; break;
            case PlatformEvent::Type::FocusLost:
                focusLostThisFrame_ = true;
                if (onFocusLost) onFocusLost();
                break;
            case PlatformEvent::Type::KeyDown:
                // The only place F11 acts: the platform just reports keys.
                if (e.key == Key::F11 && !e.repeat) platform_->ToggleFullscreen();
                break;
            default: break;
        }
        input_.Queue(e);
    };
    PlatformEvent e;
    if (focusLostQueued_) {
        focusLostQueued_ = false;
        e.type = PlatformEvent::Type::FocusLost;
        handle(e);
    }
    while (platform_->PollEvent(e)) handle(e);
}

// What this frame's input did, after the interface took its touches.
void Runtime::Record(double dt) {
    RecordedFrame frame;
    frame.seconds = dt;
    if (focusLostThisFrame_) frame.commands.push_back("unfocus");
    for (const Gesture g : input_.Gestures()) {
        switch (g) {
            case Gesture::SwipeLeft: frame.commands.push_back("gesture left"); break;
            case Gesture::SwipeRight: frame.commands.push_back("gesture right"); break;
            case Gesture::SwipeUp: frame.commands.push_back("gesture up"); break;
            case Gesture::SwipeDown: frame.commands.push_back("gesture down"); break;
            case Gesture::DoubleTap: frame.commands.push_back("gesture doubletap"); break;
            case Gesture::Back: frame.commands.push_back("back"); break;
        }
    }
    // The game reads Enter and a pad's Start as keys, not gestures; both start
    // a run, which is all either does, so one script word stands for both.
    if (input_.KeyDown(Key::Enter) || input_.ButtonDown(GamepadButton::Start)) frame.commands.push_back("key enter");
    const Rect& view = ui_.Viewport();
    const float scale = ui_.Scale();
    for (const Touch& t : input_.Touches()) {
        if (t.phase == TouchPhase::Stationary) continue;
        RecordedTouch touch;
        touch.id = t.id;
        touch.phase = t.phase == TouchPhase::Began ? "down" : t.phase == TouchPhase::Moved ? "move" : "up";
        touch.x = (t.position.x - view.x) / scale;
        touch.y = (t.position.y - view.y) / scale;
        if (t.phase == TouchPhase::Ended) {
            for (const auto& click : ui_.ClicksByName()) {
                if (click.touchId == t.id) touch.clicked = click.button;
            }
        }
        frame.touches.push_back(std::move(touch));
    }
    recorder_->Frame(frame);
}

void Runtime::Frame(double dt) {
    PumpEvents();
    input_.NewFrame();
    const PixelRect vp = platform_->GameViewport();
    ui_.SetViewport({float(vp.x), float(vp.y), float(vp.width), float(vp.height)});
    ui_.Update(input_);
    if (recorder_) Record(dt);
    if (ui_.FocusedInput() != nullptr) {
        if (!platform_->IsTextInputActive()) platform_->StartTextInput();
    } else if (platform_->IsTextInputActive()) {
        platform_->StopTextInput();
    }
    input_.SetTextFocus(ui_.FocusedInput() != nullptr);
    http_->Poll();
    world_->Step(dt);
    if (renderer_) Draw({});
}

// The previous frame is presented only once this one's work on the CPU is
// done: the driver rasterised it meanwhile, so frames run back to back
// overlap. The screen's draws go to the driver at once for the same reason.
void Runtime::Draw(const std::filesystem::path& screenshot) {
    graphics_->BuildFrame(*world_, frame_);
    frame_.overlay.Clear();
    uiRenderer_->Build(ui_.BuildDrawList(), frame_.overlay);
    PresentPending();
    stats_ = graphics_->Draw(frame_, platform_->DrawableSize());
    presentPending_ = true;
    if (screenshot.empty()) return;
    renderer_->SaveScreenshot(screenshot);
    PresentPending();
}

void Runtime::PresentPending() {
    if (!presentPending_) return;
    presentPending_ = false;
    platform_->SwapBuffers();
}

std::string Runtime::Screenshot(const std::filesystem::path& file) {
    if (!renderer_) return "screenshots need a window (leave out --headless)";
    Draw(file);
    if (!std::filesystem::exists(file)) return "could not write " + file.string();
    return "";
}

std::optional<Image> Runtime::CaptureView(int width, int height) {
    if (!renderer_ || width <= 0 || height <= 0) return std::nullopt;
    if (!renderer_->IsValid(captureTarget_) || captureSize_.width != width || captureSize_.height != height) {
        if (renderer_->IsValid(captureTarget_)) renderer_->DestroyRenderTarget(captureTarget_);
        captureTarget_ = renderer_->CreateRenderTarget(width, height);
        captureSize_ = {width, height};
    }
    graphics_->BuildFrame(*world_, captureFrame_);
    captureFrame_.overlay.Clear();
    captureFrame_.target = captureTarget_;
    graphics_->Draw(captureFrame_, captureSize_);
    return renderer_->ReadPixels(captureTarget_);
}

void Runtime::RunInteractive() {
    FrameLimiter limiter;
    Clock& clock = world_->GetClock();
    while (!quit_) {
        const double dt = limiter.Wait(clock.targetFrameRate);
        Frame(dt);
        if (clock.targetFrameRate > 0) PresentPending();
    }
}

}  // namespace lw
