// The hero's sideways state: the lane it holds, a lane change toward the
// next lane and the bounce-back to the lane it came from. A value type; the
// controller moves the body and asks it which commands may start.
#pragma once

namespace lw {

struct HeroLateral {
    // A new state gets its case in Next; the compiler names every switch
    // still missing it.
    enum class State {
        // Settled on `numberLaneOld`.
        inLane,
        // Moving toward `numberLaneNew`; a second lane command waits.
        changing,
        // A wall ride froze the change: nothing moves and a new lane command
        // may start, but the change still counts as under way.
        held,
        // A scene stopped the change where it was: nothing moves and lane
        // commands wait until a bounce-back, a wall ride or a reset.
        halted,
        // Back toward the lane it came from; every command waits.
        bouncing,
        // A bounce-back stopped by a crash or a scene: commands wait until a reset.
        stuck,
    };

    enum class Event {
        change,      // a lane change starts (refused while lane commands wait)
        arrive,      // the change reached its lane
        hold,        // a wall ride freezes the change
        halt,        // a scene stops the change
        bounce,      // a bounce-back starts; it ends any change
        haltBounce,  // a crash or a scene stops the bounce-back
        settle,      // the bounce-back is done
        reset,       // everything stops where it is
    };

    State state = State::inLane;
    // -1 left, 0 middle, 1 right; an outward move from an edge lane reaches ±2.
    int numberLaneOld = 0;
    // The lane a change moves to.
    int numberLaneNew = 0;
    // Directions (+1 or -1) and speeds of the change and of the bounce-back.
    int sightCheckMove = 1;
    float speedMove = 1.0f;
    int sightCheckBack = 1;
    float speedBack = 1.0f;

    static State Next(State state, Event event);
    void Step(Event event) { state = Next(state, event); }

    // A change by one lane (`direction` -1 or +1), unclamped; nothing while lane commands wait.
    void StartChange(int direction, float changeSpeed);
    // The change is over: `numberLaneNew` becomes the lane.
    void Arrive();
    void StartBounce(int bounceSight, float bounceSpeed);
    // Puts the hero on `lane` at once, whatever runs.
    void Snap(int lane) { numberLaneOld = numberLaneNew = lane; }

    bool Changing() const { return state == State::changing; }
    bool Bouncing() const { return state == State::bouncing; }
    // A change or bounce-back is running or stopped half-way: lane commands wait.
    bool LaneCommandsWait() const;
    // A bounce-back is running or stuck: every command waits.
    bool BounceBlocks() const;
    // A change has started and not arrived.
    bool ChangeUnfinished() const;
    // A change or bounce-back counts as under way, so the last settled point stays.
    bool UnderWay() const;
};

}  // namespace lw
