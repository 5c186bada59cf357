// The save-me offer's countdown, counted in physics steps so that it follows
// the game clock and stops while the game is paused.
#pragma once

#include "game/core/step_countdown.h"

namespace lw {

class SaveMeOffer {
public:
    void Start(int totalSteps);
    // One physics step; true on the step at which the offer expires.
    bool Step();
    // A tap on the save-me button: true for the first tap while the offer is
    // open, which also closes it; later taps (a double tap) are refused.
    bool Accept();
    void Stop() { mesShow = false; }
    bool IsOpen() const { return mesShow; }
    // Fill of the ring that shows the time left, 1 down to 0.
    float RingFill() const { return countdown_.FractionLeft(); }
    const StepCountdown& Countdown() const { return countdown_; }

    bool mesShow = false;

private:
    StepCountdown countdown_;
};

// Keys the next revival costs: 2 to the power `timeSaveMe`, saturating at the
// int range instead of overflowing after 31 revivals.
int RevivalPrice(int timeSaveMe);

}  // namespace lw
