// The window, GL context and input back-end that engine and game code see:
// an SDL2 implementation for play and a headless one for tests and scripts.
// Game code never includes SDL; it only talks to this interface.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "engine/platform/events.h"

namespace lw {

// The portrait reference screen the game is laid out for.
inline constexpr int kReferenceWidth = 480;
inline constexpr int kReferenceHeight = 800;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A rectangle in pixels, origin at the bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the reference aspect centred in `screen`; the
// rest are letterbox bars.
PixelRect LetterboxViewport(PixelSize screen);

class Platform {
public:
    virtual ~Platform() = default;

    // Takes the next pending event; false when none is left this frame.
    virtual bool PollEvent(PlatformEvent& event) = 0;

    virtual PixelSize WindowSize() const = 0;
    // The GL framebuffer size, which differs from the window on HiDPI screens.
    virtual PixelSize DrawableSize() const = 0;
    // The game's area inside the window, in the window pixels events use.
    PixelRect GameViewport() const { return LetterboxViewport(WindowSize()); }

    // False when there is no window and no GL context.
    virtual bool HasGraphics() const = 0;
    virtual void SetVsync(bool on) = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    // Text events arrive only between these calls.
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    virtual bool IsTextInputActive() const = 0;

    // Shows the frame just drawn.
    virtual void SwapBuffers() = 0;
};

struct WindowSettings {
    std::string title = "Laneway";
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    bool vsync = false;
    bool fullscreen = false;
};

// Opens a resizable window with a current OpenGL 3.3 core context; throws
// std::runtime_error naming SDL's reason when that fails.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowSettings& settings = {});

// No window and no GL: a fixed reference-sized screen and an event queue
// that the caller fills (scripts, tests).
class HeadlessPlatform final : public Platform {
public:
    // Text is dropped while text input is off, as the windowed platform does.
    void Push(PlatformEvent event);

    bool PollEvent(PlatformEvent& event) override;
    PixelSize WindowSize() const override { return {kReferenceWidth, kReferenceHeight}; }
    PixelSize DrawableSize() const override { return WindowSize(); }
    bool HasGraphics() const override { return false; }
    void SetVsync(bool) override {}
    void SetFullscreen(bool) override {}
    bool IsFullscreen() const override { return false; }
    void StartTextInput() override { textInput_ = true; }
    void StopTextInput() override { textInput_ = false; }
    bool IsTextInputActive() const override { return textInput_; }
    void SwapBuffers() override {}

private:
    std::deque<PlatformEvent> events_;
    bool textInput_ = false;
};

// Caps the frame rate of a windowed run by sleeping; headless runs never use it
// because they step at fixed deltas as fast as they can.
class FrameLimiter {
public:
    // Sleeps until the next frame at `targetFps` is due (no wait when <= 0) and
    // returns the real seconds since the previous call.
    double Wait(int targetFps);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_ = Clock::now();
    Clock::time_point next_ = last_;
};

}  // namespace lw
