// The game clock: scaled and unscaled time, the time scale (0 pauses), the
// frame delta and the fixed physics step with its accumulator.
#pragma once

namespace lw {

class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    // A single long frame (a stall, a debugger) advances at most this much.
    static constexpr double kMaxFrameDelta = 1.0 / 3.0;

    // Starts a frame of `realDelta` seconds; returns how many fixed steps it holds.
    int BeginFrame(double realDelta);
    void BeginFixedStep();
    void EndFixedStep();

    double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    // Inside a fixed step the delta is the step, as behaviours expect.
    float DeltaTime() const { return static_cast<float>(inFixedStep_ ? kFixedStep : delta_); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float FixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    float TimeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
    long FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    int targetFrameRate = 60;
    bool vsync = false;

private:
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double accumulator_ = 0.0;
    double timeScale_ = 1.0;
    long frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace lw
