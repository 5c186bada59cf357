// Scripted input. Events are queued for the next frames: a tap's press and
// release land on consecutive frames, a swipe's press, move and release too.
#include "engine/runtime/script_host.h"

#include <nlohmann/json.hpp>

namespace lw {

// Turns script commands into queued input and steps the runtime one frame at a time. Taps, swipes
// and single touches go through Queue, which converts reference coordinates to window ones; keys
// and ready-made gestures enter the same input queue directly. What is queued waits for
// AdvanceFrame to run a frame, whereas Slide and Screenshot act at once.
void RuntimeScriptHost::AdvanceFrame() {
    if (paced_) pacer_.Wait(runtime_.GetWorld().GetClock().targetFrameRate);
    // The world advances by step_, not by the time waited, so pacing changes when a frame runs but
    // not its length.
    runtime_.Frame(step_);
    if (paced_) runtime_.PresentPending();
}

void RuntimeScriptHost::Queue(PlatformEvent::Type type, Vec2 reference, int id) {
    const Vec2 window = runtime_.Ui().ReferenceToWindow(reference);
    PlatformEvent e;
    e.type = type;
    e.id = id;
    e.x = window.x;
    e.y = window.y;
    runtime_.GetInput().Queue(e);
}

void RuntimeScriptHost::Tap(float x, float y) {
    Queue(PlatformEvent::Type::TouchDown, {x, y});
    Queue(PlatformEvent::Type::TouchUp, {x, y});
}

void RuntimeScriptHost::Swipe(const std::string& direction) {
    const Vec2 start(kSwipeStartX, kSwipeStartY);
    Vec2 step(0.0f);
    // Reference y grows upwards, so up is +1; a word other than left, right or up swipes down.
    if (direction == "left") step = {-1, 0};
    else if (direction == "right") step = {1, 0};
    else if (direction == "up") step = {0, 1};
    else step = {0, -1};
    Queue(PlatformEvent::Type::TouchDown, start);
    Queue(PlatformEvent::Type::TouchMove, start + step * (kSwipeLength * 0.5f));
    Queue(PlatformEvent::Type::TouchMove, start + step * kSwipeLength);
    Queue(PlatformEvent::Type::TouchUp, start + step * kSwipeLength);
}

void RuntimeScriptHost::DoubleTap() {
    Tap(kSwipeStartX, kSwipeStartY);
    Tap(kSwipeStartX, kSwipeStartY);
}

void RuntimeScriptHost::Touch(const std::string& phase, float x, float y, int id) {
    using T = PlatformEvent::Type;
    // A phase other than down or move lifts the touch.
    Queue(phase == "down" ? T::TouchDown : phase == "move" ? T::TouchMove : T::TouchUp, {x, y}, id);
}

void RuntimeScriptHost::Gesture(const std::string& name) {
    // A name not matched below stays a double tap.
    lw::Gesture g = lw::Gesture::DoubleTap;
    if (name == "left") g = lw::Gesture::SwipeLeft;
    else if (name == "right") g = lw::Gesture::SwipeRight;
    else if (name == "up") g = lw::Gesture::SwipeUp;
    else if (name == "down") g = lw::Gesture::SwipeDown;
    runtime_.GetInput().Queue(g);
}

void RuntimeScriptHost::Back() { runtime_.GetInput().Queue(Gesture::Back); }

void RuntimeScriptHost::PressKey(const std::string& key) {
    PlatformEvent e;
    // A key name other than enter or space presses Escape.
    e.key = key == "enter" ? Key::Enter : key == "space" ? Key::Space : Key::Escape;
    e.type = PlatformEvent::Type::KeyDown;
    runtime_.GetInput().Queue(e);
    e.type = PlatformEvent::Type::KeyUp;
    runtime_.GetInput().Queue(e);
}

std::string RuntimeScriptHost::Click(const std::string& widget) {
    return runtime_.Ui().QueueClick(widget, runtime_.GetInput());
}

std::vector<std::string> RuntimeScriptHost::ClickableWidgets() { return runtime_.Ui().ClickableNames(); }

std::string RuntimeScriptHost::Slide(const std::string& widget, float value) {
    // dynamic_cast passes null through, so a missing widget and one that is not a slider share the
    // message below.
    auto* slider = dynamic_cast<ui::Slider*>(runtime_.Ui().FindActive(widget));
    if (!slider) return "no active slider named \"" + widget + "\"";
    slider->SetValue(value);
    return "";
}

std::string RuntimeScriptHost::Screenshot(const std::string& file) { return runtime_.Screenshot(file); }

nlohmann::ordered_json RuntimeScriptHost::Dump() {
    nlohmann::ordered_json out;
    const Clock& clock = runtime_.GetWorld().GetClock();
    out["frame"] = clock.FrameCount();
    out["time"] = clock.Time();
    // Kept in a local because items() only refers to the json it walks, which must outlive the
    // loop.
    const nlohmann::ordered_json fields = runtime_.Fields().Dump();
    // A field called frame or time would replace the clock's value written above.
    for (const auto& [key, value] : fields.items()) out[key] = value;
    return out;
}

}  // namespace lw
