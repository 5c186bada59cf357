// A count of whole steps toward a total, the one countdown of the game: the
// save-me offer's and the timer panels' physics steps, an effect's frames,
// the track pool's chunks, the rival poll's retries.
#pragma once

#include <algorithm>

namespace lw {

class StepCountdown {
public:
    StepCountdown() = default;
    explicit StepCountdown(int total) : total_(total) {}

    // Starts over: `total` steps, none counted yet.
    void Start(int total) {
        total_ = total;
        counted_ = 0;
    }
    // Counts one step; false, counting nothing, once it is done.
    bool Step() {
        if (Done()) return false;
        ++counted_;
        return true;
    }
    // Done at once, as if every step had been counted.
    void Finish() { counted_ = std::max(counted_, total_); }

    bool Done() const { return counted_ >= total_; }
    int Total() const { return total_; }
    int Counted() const { return counted_; }
    int Left() const { return std::max(total_ - counted_, 0); }
    // 1 at the start down to 0 when done; 0 for a countdown of no steps.
    float FractionLeft() const {
        if (total_ <= 0) return 0.0f;
        return std::clamp(1.0f - static_cast<float>(counted_) / static_cast<float>(total_), 0.0f, 1.0f);
    }

private:
    int total_ = 0;
    int counted_ = 0;
};

}  // namespace lw
