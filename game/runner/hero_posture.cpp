// Transitions of the hero's posture.
#include "game/runner/hero_posture.h"

namespace lw {

using S = HeroPosture::State;
using E = HeroPosture::Event;

// A roll during a wall ride forgets the wall. The two ending events act only on their own posture,
// so the leaveWall sent at the end of each lane change does not make a rolling hero stand up.
S HeroPosture::Next(S state, E event) {
    // Every state: a roll or a wall ride takes over.
    if (event == E::roll) return S::rolling;
    if (event == E::rideWallLeft) return S::wallLeft;
    if (event == E::rideWallRight) return S::wallRight;
    switch (state) {
        case S::standing:
            return state;
        case S::rolling:
            return event == E::getUp ? S::standing : state;
        case S::wallLeft:
        case S::wallRight:
            return event == E::leaveWall ? S::standing : state;
    }
    return state;
}

// Follows WallSide, so a wall state added there is counted here too.
bool HeroPosture::RidingWall() const { return WallSide() != 0; }

int HeroPosture::WallSide() const {
    switch (state) {
        case S::wallLeft: return 1;
        case S::wallRight: return 2;
        case S::standing:
        case S::rolling: return 0;
    }
    return 0;
}

}  // namespace lw
