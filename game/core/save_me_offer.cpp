// The offer's countdown and the doubling revival price.
#include "game/core/save_me_offer.h"

#include <algorithm>
#include <limits>

namespace lw {

void SaveMeOffer::Start(int totalSteps) {
    totalTime = totalSteps;
    tunTime = 0;
    mesShow = true;
}

bool SaveMeOffer::Step() {
    if (!mesShow) return false;
    if (tunTime >= totalTime) {
        mesShow = false;
        return true;
    }
    ++tunTime;
    return false;
}

bool SaveMeOffer::Accept() {
    if (!mesShow || tunTime >= totalTime) return false;
    tunTime = 0;
    mesShow = false;
    return true;
}

float SaveMeOffer::RingFill() const {
    if (totalTime <= 0) return 0.0f;
    return std::clamp(1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime), 0.0f, 1.0f);
}

int RevivalPrice(int timeSaveMe) {
    if (timeSaveMe <= 0) return 1;
    if (timeSaveMe >= 31) return std::numeric_limits<int>::max();
    return 1 << timeSaveMe;
}

}  // namespace lw
