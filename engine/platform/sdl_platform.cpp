// The SDL2 platform: a resizable portrait window with an OpenGL 3.3 core
// context, and SDL's mouse, touch, keyboard, text and game-controller events
// turned into PlatformEvents in bottom-left window pixels.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"

namespace lw {
namespace {

using Type = PlatformEvent::Type;

// Small stick drift must not read as a swipe.
constexpr float kStickDeadZone = 0.25f;

// Goes by the keycode, which follows the user's keyboard layout, not by the physical key position.
// A key that falls through to Unknown is dropped by Translate, so a new key needs a case here
// before the game can see it.
Key KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE:
        // The system back button, as on Android, acts as Escape.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F11: return Key::F11;
        default: return Key::Unknown;
    }
}

// Buttons without a counterpart give nullopt, and Translate then reports nothing for them.
std::optional<GamepadButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        default: return std::nullopt;
    }
}

float StickValue(Sint16 raw) {
    const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const WindowSettings& settings);
    ~SdlPlatform() override;
    // The object owns raw SDL handles that its destructor frees, so a copy would free them twice.
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool PollEvent(PlatformEvent& event) override;
    PixelSize WindowSize() const override;
    PixelSize DrawableSize() const override;
    bool HasGraphics() const override { return true; }
    void SetVsync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override;
    void StartTextInput() override { SDL_StartTextInput(); }
    void StopTextInput() override { SDL_StopTextInput(); }
    bool IsTextInputActive() const override { return SDL_IsTextInputActive() == SDL_TRUE; }
    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }

private:
    // Turns one SDL event into at most one of ours. Nullopt means there is nothing to report,
    // though the call may still have changed state such as the open pads.
    std::optional<PlatformEvent> Translate(const SDL_Event& e);
    // Takes `yDown` in window pixels from the top and does the flip to bottom-left in one place
    // for mouse and fingers.
    std::optional<PlatformEvent> Touch(Type type, int id, float x, float yDown) const;
    int FingerId(SDL_FingerID finger, bool assign);
    void ReleaseFinger(SDL_FingerID finger);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Whether a left press has been reported without its release; moves count as touches only in
    // between.
    bool mouseDown_ = false;
    // Real fingers get ids from 1 upward; 0 is the mouse.
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    // Open controllers by joystick instance id, the id that SDL's removal event carries.
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> pads_;
    // Last reported stick position, shared by all pads. SDL reports one axis at a time, so the
    // other half of each event comes from here.
    float stickX_ = 0.0f;
    float stickY_ = 0.0f;
};

SdlPlatform::SdlPlatform(const WindowSettings& settings) {
    // Touches and the mouse are told apart here, so SDL must not fake one from the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Both hints are set before SDL_Init so that they hold from the first event on.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video init failed: ") + SDL_GetError());
    // A machine without joystick support still plays with keys and mouse.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // Context attributes count only for windows and contexts created afterwards, so they come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop fullscreen covers the screen at its current resolution instead of switching the
    // display mode.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // The context stays null when the window failed too, so this one check covers both failures.
    if (!context_) {
        // Copied before the clean-up, whose SDL calls could replace the error text. The clean-up
        // is done by hand because a constructor that throws never reaches its destructor.
        const std::string reason = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("cannot open an OpenGL 3.3 core window: " + reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
    SetVsync(settings.vsync);
    // SDL starts with text input on; widgets switch it on when they take focus.
    SDL_StopTextInput();
}

SdlPlatform::~SdlPlatform() {
    // Controllers, context and window all go before SDL_Quit, which shuts down the subsystems they
    // belong to.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

PixelSize SdlPlatform::WindowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

PixelSize SdlPlatform::DrawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void SdlPlatform::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlPlatform::IsFullscreen() const {
    // Either flag counts as fullscreen, however the window got there.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Skips SDL events that translate to nothing, so false means the queue is empty and not merely
// that one event was ignored. `event` is left untouched in that case.
bool SdlPlatform::PollEvent(PlatformEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (auto translated = Translate(e)) {
            event = std::move(*translated);
            return true;
        }
    }
    return false;
}

std::optional<PlatformEvent> SdlPlatform::Touch(Type type, int id, float x, float yDown) const {
    PlatformEvent ev;
    ev.type = type;
    ev.id = id;
    ev.x = x;
    // Uses the window height, not the drawable's, to stay in event pixels. In a window 800 high,
    // the top mouse row arrives as 0.5 and becomes 799.5; the bottom row arrives as 799.5 and
    // becomes 0.5.
    ev.y = static_cast<float>(WindowSize().height) - yDown;
    return ev;
}

// Gives a finger the lowest id not in use, and a known finger its existing one. With fingers 1 and
// 2 down, lifting 1 frees that id for the next finger while 2 keeps its own. Without `assign`, an
// unknown finger gives -1.
int SdlPlatform::FingerId(SDL_FingerID finger, bool assign) {
    for (const auto& [f, id] : fingers_)
        if (f == finger) return id;
    if (!assign) return -1;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& p) { return p.second == id; })) ++id;
    fingers_.emplace_back(finger, id);
    return id;
}

void SdlPlatform::ReleaseFinger(SDL_FingerID finger) {
    std::erase_if(fingers_, [&](const auto& p) { return p.first == finger; });
}

std::optional<PlatformEvent> SdlPlatform::Translate(const SDL_Event& e) {
    PlatformEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.type = Type::Quit;
            return ev;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = Type::FocusLost; return ev;
                case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = Type::FocusGained; return ev;
                // SDL sends this for size changes by the user and by the program alike, so
                // toggling fullscreen is covered as well.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = Type::Resized;
                    ev.x = static_cast<float>(e.window.data1);
                    ev.y = static_cast<float>(e.window.data2);
                    return ev;
                default: return std::nullopt;
            }
        // Mouse positions are pixel indices counted from the top; report pixel centres.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a second press or a stray release, so mouse downs and ups strictly alternate.
            if (down == mouseDown_) return std::nullopt;
            mouseDown_ = down;
            return Touch(down ? Type::TouchDown : Type::TouchUp, 0, e.button.x + 0.5f, e.button.y + 0.5f);
        }
        case SDL_MOUSEMOTION:
            // Hovering without the button held is no touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
            return Touch(Type::TouchMove, 0, e.motion.x + 0.5f, e.motion.y + 0.5f);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger-down may claim an id; a motion or lift of a finger never seen going
            // down is ignored.
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return std::nullopt;
            // `id` is already copied, so the TouchUp still carries it while the slot becomes free
            // for the next finger.
            if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
            const PixelSize size = WindowSize();
            const Type type = e.type == SDL_FINGERDOWN ? Type::TouchDown
                              : e.type == SDL_FINGERUP ? Type::TouchUp
                                                       : Type::TouchMove;
            // SDL gives finger positions as fractions of the window. In a 480 by 800 window, (0.5,
            // 0.25) becomes (240, 200) from the top and is reported as (240, 600).
            return Touch(type, id, e.tfinger.x * size.width, e.tfinger.y * size.height);
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.key = KeyFromSdl(e.key.keysym.sym);
            if (ev.key == Key::Unknown) return std::nullopt;
            ev.type = e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
            ev.repeat = e.key.repeat != 0;
            return ev;
        case SDL_TEXTINPUT:
            ev.type = Type::Text;
            ev.text = e.text.text;
            return ev;
        // Here `which` is a device index, good only for opening; the lasting instance id is asked
        // from the opened pad.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_.emplace_back(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), pad);
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The predicate closes the pad as it selects it for erasing, so the destructor will
            // not meet that handle again.
            std::erase_if(pads_, [&](const auto& p) {
                if (p.first != e.cdevice.which) return false;
                SDL_GameControllerClose(p.second);
                return true;
            });
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = ButtonFromSdl(e.cbutton.button);
            if (!button) return std::nullopt;
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? Type::GamepadDown : Type::GamepadUp;
            ev.button = *button;
            return ev;
        }
        case SDL_CONTROLLERAXISMOTION: {
            float* axis = nullptr;
            float v = StickValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                axis = &stickX_;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                axis = &stickY_;
                v = -v;  // SDL's stick y grows downward; ours grows upward like touches
            }
            // Reports only real changes: drift inside the dead zone stays 0 and sends nothing, and
            // the -0 that negation can produce compares equal to 0.
            if (!axis || v == *axis) return std::nullopt;
            *axis = v;
            ev.type = Type::GamepadStick;
            ev.x = stickX_;
            ev.y = stickY_;
            return ev;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const WindowSettings& settings) {
    return std::make_unique<SdlPlatform>(settings);
}

}  // namespace lw
