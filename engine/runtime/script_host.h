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
    void Back() override;
    void PressKey(const std::string& key) override;
    std::string Click(const std::string& widget) override;
    std::vector<std::string> ClickableWidgets() override;
    std::string Screenshot(const std::string& file) override;
    nlohmann::ordered_json Dump() override;
    FieldRegistry& Fields() override { return runtime_.Fields(); }

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr float kSwipeLength = 160.0f;  // reference pixels
    static constexpr int kTouchId = 7;

private:
    void Touch(PlatformEvent::Type type, Vec2 reference);
    Runtime& runtime_;
    bool paced_;
    FrameLimiter pacer_;
};

}  // namespace lw
