// Sleep-based frame cap for windowed runs.
#include "engine/platform/platform.h"

#include <thread>

namespace lw {

double FrameLimiter::Wait(int targetFps) {
    if (targetFps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        next_ += period;
        const auto now = Clock::now();
        // After a stall, start afresh rather than rushing frames to catch up.
        if (next_ < now - period) next_ = now;
        std::this_thread::sleep_until(next_);
    }
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (targetFps <= 0) next_ = now;
    return elapsed;
}

}  // namespace lw
