// The headless driver's view of a running game: scripted touches and keys go
// through the same input path as a player's.
#pragma once

#include "engine/driver/runner.h"
#include "engine/runtime/runtime.h"

namespace lw {

class RuntimeScriptHost final : public ScriptHost {
public:
    // With `paced`, frames are also spread over real time (a person watches).
    RuntimeScriptHost(Runtime& runtime, bool paced) : runtime_(runtime), paced_(paced) {}

    void AdvanceFrame() override;
    void Tap(float x, float y) override;
    void Swipe(const std::string& direction) override;
    void DoubleTap() override;
    void SetFrameStep(double seconds) override { step_ = seconds; }
    void Touch(const std::string& phase, float x, float y, int id) override;
    void Gesture(const std::string& name) override;
    void Unfocus() override { runtime_.QueueFocusLost(); }
    void Back() override;
    void PressKey(const std::string& key) override;
    std::string Click(const std::string& widget) override;
    std::vector<std::string> ClickableWidgets() override;
    std::string Slide(const std::string& widget, float value) override;
    std::string Screenshot(const std::string& file) override;
    nlohmann::ordered_json Dump() override;
    FieldRegistry& Fields() override { return runtime_.Fields(); }

private:
    void Queue(PlatformEvent::Type type, Vec2 reference, int id = kDefaultTouchId);
    Runtime& runtime_;
    bool paced_;
    double step_ = kDefaultFrameSeconds;
    FrameLimiter pacer_;
};

}  // namespace lw
