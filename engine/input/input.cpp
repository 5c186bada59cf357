// Input state: the per-frame turnover and the mapping of keys, buttons and
// the stick to gestures.
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace lw {
namespace {

bool IsTouchEvent(PlatformEvent::Type t) {
    using T = PlatformEvent::Type;
    return t == T::TouchDown || t == T::TouchMove || t == T::TouchUp;
}

bool KeyGesture(Key key, Gesture* out) {
    switch (key) {
        case Key::Left: *out = Gesture::SwipeLeft; return true;
        case Key::Right: *out = Gesture::SwipeRight; return true;
        case Key::Up: *out = Gesture::SwipeUp; return true;
        case Key::Down: *out = Gesture::SwipeDown; return true;
        case Key::Space: *out = Gesture::DoubleTap; return true;
        case Key::Escape: *out = Gesture::Back; return true;
        default: return false;
    }
}

bool ButtonGesture(GamepadButton button, Gesture* out) {
    switch (button) {
        case GamepadButton::DpadLeft: *out = Gesture::SwipeLeft; return true;
        case GamepadButton::DpadRight: *out = Gesture::SwipeRight; return true;
        case GamepadButton::DpadUp: *out = Gesture::SwipeUp; return true;
        case GamepadButton::DpadDown: *out = Gesture::SwipeDown; return true;
        case GamepadButton::A: *out = Gesture::DoubleTap; return true;
        case GamepadButton::B: *out = Gesture::Back; return true;
        default: return false;
    }
}

}  // namespace

void Input::Queue(PlatformEvent event) { queued_.push_back(std::move(event)); }

void Input::Queue(Gesture gesture) { queuedGestures_.push_back(gesture); }

void Input::NewFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0.0f);
    }
    for (Button& k : keys_) k.down = k.up = false;
    for (Button& b : buttons_) b.down = b.up = false;
    textEdits_.clear();
    gestures_.swap(queuedGestures_);
    queuedGestures_.clear();

    // A touch that begins and ends within one frame must still show a Began
    // frame, so its later events wait for the next frame, in order.
    later_.clear();
    waitingIds_.clear();
    for (PlatformEvent& e : queued_) {
        if (IsTouchEvent(e.type)) {
            const bool waiting = std::find(waitingIds_.begin(), waitingIds_.end(), e.id) != waitingIds_.end();
            if (waiting || !ApplyTouch(e)) {
                if (!waiting) waitingIds_.push_back(e.id);
                later_.push_back(std::move(e));
            }
            continue;
        }
        Apply(e);
    }
    queued_.swap(later_);
    later_.clear();
}

const Touch* Input::FindTouch(int id) const {
    for (const Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

bool Input::HasGesture(Gesture g) const {
    return std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end();
}

void Input::Apply(const PlatformEvent& e) {
    using T = PlatformEvent::Type;
    Gesture g{};
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: ApplyKey(e); break;
        case T::Text:
            if (textFocus_) textEdits_.push_back({TextEdit::Kind::Insert, e.text});
            break;
        case T::GamepadDown: {
            Button& b = buttons_[Index(e.button)];
            b.down = b.held = true;
            if (ButtonGesture(e.button, &g)) gestures_.push_back(g);
            break;
        }
        case T::GamepadUp: {
            Button& b = buttons_[Index(e.button)];
            b.up = b.held;
            b.held = false;
            break;
        }
        case T::GamepadStick: ApplyStick({e.x, e.y}); break;
        case T::FocusLost: ReleaseAll(); break;
        case T::Quit: quit_ = true; break;
        default: break;
    }
}

// False when the event has to wait for the next frame.
bool Input::ApplyTouch(const PlatformEvent& e) {
    const Vec2 p(e.x, e.y);
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
    switch (e.type) {
        case PlatformEvent::Type::TouchDown:
            if (it != touches_.end()) {
                // A lost release: the old touch ends (after its Began frame)
                // and the new one begins a frame later.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Ended;
                return false;
            }
            touches_.push_back({e.id, p, Vec2(0.0f), TouchPhase::Began});
            return true;
        case PlatformEvent::Type::TouchMove:
            if (it == touches_.end() || it->phase == TouchPhase::Ended) return it == touches_.end();
            // The Began frame reports where the finger came down: a swipe
            // measures from there, so moves wait for the next frame.
            if (it->phase == TouchPhase::Began) return false;
            it->delta += p - it->position;
            it->phase = TouchPhase::Moved;
            it->position = p;
            return true;
        default:  // TouchUp
            if (it == touches_.end()) return true;
            if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended) return false;
            it->delta += p - it->position;
            it->position = p;
            it->phase = TouchPhase::Ended;
            return true;
    }
}

bool Input::RoutedToText(Key key) const {
    if (!textFocus_) return false;
    switch (key) {
        case Key::Left: case Key::Right: case Key::Up: case Key::Down: case Key::Space:
        case Key::Backspace: case Key::Delete: case Key::Home: case Key::End: case Key::Enter:
            return true;
        default: return false;
    }
}

void Input::ApplyKey(const PlatformEvent& e) {
    Button& k = keys_[Index(e.key)];
    if (e.type == PlatformEvent::Type::KeyUp) {
        // A key pressed before the field took focus still gets its release.
        if (RoutedToText(e.key) && !k.held) return;
        k.up = k.held;
        k.held = false;
        return;
    }
    if (RoutedToText(e.key)) {
        // Holding backspace erases repeatedly, as in any text field.
        if (e.key == Key::Backspace) textEdits_.push_back({TextEdit::Kind::Backspace, {}});
        if (e.key == Key::Enter && !e.repeat) textEdits_.push_back({TextEdit::Kind::Submit, {}});
        return;
    }
    if (e.repeat) return;
    k.down = k.held = true;
    Gesture g{};
    if (KeyGesture(e.key, &g)) gestures_.push_back(g);
}

void Input::ApplyStick(Vec2 value) {
    stick_ = value;
    const float magnitude = std::hypot(value.x, value.y);
    if (!stickArmed_) {
        if (magnitude <= kStickRearm) stickArmed_ = true;
        return;
    }
    if (magnitude < kStickFlick) return;
    stickArmed_ = false;
    // Equal travel counts as vertical, like a diagonal swipe on the screen.
    if (std::abs(value.x) > std::abs(value.y)) {
        gestures_.push_back(value.x > 0 ? Gesture::SwipeRight : Gesture::SwipeLeft);
    } else {
        gestures_.push_back(value.y > 0 ? Gesture::SwipeUp : Gesture::SwipeDown);
    }
}

void Input::ReleaseAll() {
    for (Touch& t : touches_) t.phase = TouchPhase::Ended;
    for (Button& k : keys_) {
        k.up = k.held;
        k.held = false;
    }
    for (Button& b : buttons_) {
        b.up = b.held;
        b.held = false;
    }
    stick_ = Vec2(0.0f);
    stickArmed_ = true;
}

}  // namespace lw
