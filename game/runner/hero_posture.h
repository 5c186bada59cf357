// How the hero holds itself: standing, rolling under an obstacle with its
// collider halved, or riding a wall on the hoverboard. A value type; the
// controller shapes the collider and plays the clips.
#pragma once

namespace lw {

struct HeroPosture {
    // A new state gets its case in Next; the compiler names every switch
    // still missing it.
    enum class State {
        standing,
        // Until the roll clip ends or another command starts.
        rolling,
        // On the hoverboard along a wall on the left or the right, until the
        // top of the ride's jump, a roll or the end of a lane change or bounce-back.
        wallLeft,
        wallRight,
    };

    enum class Event {
        roll,
        getUp,  // the roll is over; nothing else changes
        rideWallLeft,
        rideWallRight,
        leaveWall,  // the wall ride is over; nothing else changes
    };

    State state = State::standing;

    static State Next(State state, Event event);
    void Step(Event event) { state = Next(state, event); }

    bool Rolling() const { return state == State::rolling; }
    bool RidingWall() const;
    // 0 none, 1 a wall on the left, 2 a wall on the right.
    int WallSide() const;
    // A lane command toward the wall being ridden, which the ride swallows.
    bool TowardWall(bool moveLeft) const { return state == (moveLeft ? State::wallLeft : State::wallRight); }
};

}  // namespace lw
