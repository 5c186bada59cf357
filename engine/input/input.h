// Per-frame input state built from platform events: touches (the mouse is
// touch 0), keys, gamepad buttons, text edits for a focused field, and the
// gestures that keyboard and gamepad stand in for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/platform/events.h"

namespace lw {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position{0.0f};  // window pixels, origin bottom-left, y up
    Vec2 delta{0.0f};     // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Gestures already recognised, as the game reads them.
enum class Gesture : std::uint8_t { SwipeLeft, SwipeRight, SwipeUp, SwipeDown, DoubleTap, Back };

// What a focused text field receives instead of the game.
struct TextEdit {
    enum class Kind : std::uint8_t { Insert, Backspace, Submit };
    Kind kind = Kind::Insert;
    std::string text;  // Insert: UTF-8 as typed
};

class Input {
public:
    // Events wait here until the next NewFrame; the platform pump and the
    // script driver both feed this, so synthetic input takes the real path.
    void Queue(PlatformEvent event);
    void Queue(Gesture gesture);

    // Ends the previous frame and applies everything queued since.
    void NewFrame();

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int id) const;

    bool KeyDown(Key key) const { return keys_[Index(key)].down; }
    bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
    bool KeyUp(Key key) const { return keys_[Index(key)].up; }

    bool ButtonDown(GamepadButton b) const { return buttons_[Index(b)].down; }
    bool ButtonHeld(GamepadButton b) const { return buttons_[Index(b)].held; }
    bool ButtonUp(GamepadButton b) const { return buttons_[Index(b)].up; }
    Vec2 Stick() const { return stick_; }

    const std::vector<Gesture>& Gestures() const { return gestures_; }
    bool HasGesture(Gesture g) const;

    // While a text field has focus, typing and its editing keys reach only
    // TextEdits(); they make no key presses and no gestures.
    void SetTextFocus(bool focused) { textFocus_ = focused; }
    bool HasTextFocus() const { return textFocus_; }
    const std::vector<TextEdit>& TextEdits() const { return textEdits_; }

    bool QuitRequested() const { return quit_; }

    // A stick push past this magnitude is one flick; it must fall back under
    // the re-arm magnitude before the next flick counts.
    static constexpr float kStickFlick = 0.6f;
    static constexpr float kStickRearm = 0.3f;

private:
    struct Button {
        bool down = false;
        bool held = false;
        bool up = false;
    };
    template <class E>
    static std::size_t Index(E e) { return static_cast<std::size_t>(e); }

    void Apply(const PlatformEvent& e);
    bool ApplyTouch(const PlatformEvent& e);
    void ApplyKey(const PlatformEvent& e);
    bool RoutedToText(Key key) const;
    void ApplyStick(Vec2 value);
    void ReleaseAll();

    std::vector<PlatformEvent> queued_;
    std::vector<PlatformEvent> later_;  // kept between frames, like the lists below
    std::vector<int> waitingIds_;
    std::vector<Gesture> queuedGestures_;
    std::vector<Touch> touches_;
    std::array<Button, static_cast<std::size_t>(Key::F11) + 1> keys_{};
    std::array<Button, static_cast<std::size_t>(GamepadButton::Start) + 1> buttons_{};
    Vec2 stick_{0.0f};
    bool stickArmed_ = true;
    std::vector<Gesture> gestures_;
    std::vector<TextEdit> textEdits_;
    bool textFocus_ = false;
    bool quit_ = false;
};

}  // namespace lw
