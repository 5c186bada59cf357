// Scripts of the headless driver: parsed whole before the run, so a bad line
// is reported as file:line before anything happens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lw {

struct ScriptCommand {
    enum class Kind {
        Wait, Tap, Swipe, DoubleTap, Back, Key, Click, Slide, Widgets, Set, Expect, Dump, Screenshot,
        Step, Touch, Gesture, Unfocus,
    };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;          // wait
    float x = 0, y = 0;      // tap, touch; slide: the value in x
    double seconds = 0;      // step: the time step of the frames that follow
    int touchId = 0;         // touch
    std::string direction;   // swipe, gesture: left, right, up, down (gesture also doubletap);
                             // touch: down, move, up
    std::string name;        // click, slide: widget; key: enter, space, escape; set, expect: field; dump, screenshot: file
    std::string op;          // expect: == != < <= > >=
    std::string value;       // set, expect
};

struct Script {
    std::string file;
    std::optional<std::uint64_t> seed;  // "seed N": overrides the command line's
    std::string startScene;             // "start SCENE": empty for the mode's usual first scene
    std::string startProgress;          // "progress JSON": the store the run starts from, or empty
    std::vector<ScriptCommand> commands;
};

// The finger of taps, swipes and touches that name none.
inline constexpr int kDefaultTouchId = 7;
// A scripted swipe: from this point, this far, in reference pixels.
inline constexpr float kSwipeStartX = 240.0f;
inline constexpr float kSwipeStartY = 300.0f;
inline constexpr float kSwipeLength = 160.0f;

// The time step a frame has unless a script's "step" says otherwise.
inline constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

// Throws std::runtime_error("file:line: message") on the first bad line.
Script ParseScript(const std::string& text, const std::string& file);
Script LoadScript(const std::string& path);

}  // namespace lw
