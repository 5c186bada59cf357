// Fixed steps follow scaled time, so a paused game runs none of them.
#include "engine/core/clock.h"

#include <algorithm>

namespace lw {

int Clock::BeginFrame(double realDelta) {
    unscaledDelta_ = std::clamp(realDelta, 0.0, kMaxFrameDelta);
    unscaledTime_ += unscaledDelta_;
    delta_ = unscaledDelta_ * timeScale_;
    time_ += delta_;
    ++frameCount_;
    accumulator_ += delta_;
    // Tolerance keeps 1/60 s frames from drifting a step late through rounding.
    int steps = 0;
    while (accumulator_ + 1e-9 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    return steps;
}

void Clock::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += kFixedStep;
}

void Clock::EndFixedStep() { inFixedStep_ = false; }

}  // namespace lw
