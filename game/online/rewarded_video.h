// The rewarded video as the native bridge will offer it. Until that bridge
// exists this stand-in answers for the desktop: no video is available.
#pragma once

#include <functional>

namespace lw {

struct RewardedVideo {
    // `finished(true)` when the player watched to the end. Replaceable, so the
    // bridge (and tests) plug in; the desktop default reports no video.
    static inline std::function<void(std::function<void(bool)> finished)> show = [](std::function<void(bool)> finished) {
        finished(false);
    };
};

}  // namespace lw
