// Token buckets, swept now and then so that addresses seen once do not pile up.
#include "server/score/rate_limiter.h"

#include <algorithm>

namespace lw::score {

RateLimiter::RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(std::string_view address, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    // A bucket idle this long is full again, so forgetting it changes nothing.
    const auto refillTime = std::chrono::duration<double>(burst_ / perSecond_);
    if (now - lastSweep_ > refillTime) {
        std::erase_if(buckets_, [&](const auto& item) { return now - item.second.updated > refillTime; });
        lastSweep_ = now;
    }
    auto [it, added] = buckets_.try_emplace(std::string(address), Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!added) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(elapsed, 0.0) * perSecond_);
        bucket.updated = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

}  // namespace lw::score
