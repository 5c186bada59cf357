// A token bucket per client address: a steady rate with room for bursts, such
// as the game's post and three list fetches at the end of a run.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lw::score {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // `perSecond` 0 lets everything through.
    RateLimiter(double perSecond, double burst);

    bool Allow(std::string_view address, Clock::time_point now);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace lw::score
