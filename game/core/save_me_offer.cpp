// The offer's countdown and the doubling revival price.
#include "game/core/save_me_offer.h"

#include <limits>

namespace lw {

// Runs the offer as a step count behind an open flag: Start opens it, and either the expiring Step
// or an accepted tap closes it.
void SaveMeOffer::Start(int totalSteps) {
    countdown_.Start(totalSteps);
    mesShow = true;
}

bool SaveMeOffer::Step() {
    if (!mesShow) return false;
    // Tested before counting, so after Start(3) three calls count and the fourth reports the
    // expiry.
    if (countdown_.Done()) {
        mesShow = false;
        return true;
    }
    countdown_.Step();
    return false;
}

bool SaveMeOffer::Accept() {
    if (!mesShow || countdown_.Done()) return false;
    countdown_.Start(countdown_.Total());
    mesShow = false;
    return true;
}

int RevivalPrice(int timeSaveMe) {
    if (timeSaveMe <= 0) return 1;
    if (timeSaveMe >= 31) return std::numeric_limits<int>::max();
    return 1 << timeSaveMe;
}

}  // namespace lw
