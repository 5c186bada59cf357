// Input and window events as the platform layer reports them, in window
// pixels with the origin at the bottom-left and y growing upward.
#pragma once

#include <cstdint>
#include <string>

namespace lw {

enum class Key : std::uint8_t {
    Unknown, Left, Right, Up, Down, Space, Escape, Enter, Backspace, Delete, Home, End, Tab, F11,
};

enum class GamepadButton : std::uint8_t { DpadLeft, DpadRight, DpadUp, DpadDown, A, B, Start };

struct PlatformEvent {
    enum class Type : std::uint8_t {
        TouchDown, TouchMove, TouchUp,  // touch `id` at (x, y); the mouse is touch 0
        KeyDown, KeyUp,                 // `key`; `repeat` for auto-repeat
        Text,                           // UTF-8 `text` typed while text input is on
        GamepadDown, GamepadUp,         // `button`
        GamepadStick,                   // left stick at (x, y), each in -1..1, y up
        FocusLost, FocusGained,
        Resized,                        // new window size in (x, y)
        Quit,
    };
    Type type = Type::Quit;
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    Key key = Key::Unknown;
    bool repeat = false;
    GamepadButton button = GamepadButton::A;
    std::string text;
};

}  // namespace lw
