// The hero's vertical state: on the ground, a jump's rise, a fall awaiting
// its landing. A value type; the controller drives the height and asks it
// whether a jump may start and whether a ground contact is a landing.
#pragma once

namespace lw {

struct HeroVertical {
    // A jump counts as done once a contact, a roll, a crash or a landing ends
    // it; only then may the next one start. A new state gets its case in
    // Next; the compiler names every switch still missing it.
    enum class State {
        // On something; a jump may start.
        grounded,
        // A jump's rise drives the height; the jump is not done.
        rising,
        // Still rising, but a contact has done the jump: another may start.
        risingTouched,
        // As risingTouched, after a lane change ended over a gap: the next
        // ground contact lands the hero.
        risingOverGap,
        // Falling from a jump's top; the jump is not done until a contact.
        falling,
        // Falling with the jump done: off an edge, after a roll or lane
        // change over a gap, or touched on the way down.
        dropping,
        // A scene stopped the rise: nothing drives the height and the jump is
        // not done until a contact.
        adrift,
    };

    enum class Event {
        takeOff,     // a jump or a powered rise starts
        contact,     // any contact during a run
        top,         // the rise is over and the fall begins
        fallStarts,  // the hero left the ground or ended an action over a gap
        endRise,     // a roll, a crash or a reset stops the rise and does the jump
        haltRise,    // a scene stops the rise
        land,        // a landing, or the hero set on the ground at the run's start
    };

    State state = State::grounded;
    // The current rise: its speed, the height it aims at, the divisor that
    // slows it, and the camera's follow time it sets.
    float speedJump = 1.0f;
    float maxHeightJump = 100.0f;
    float timeBeginJump = 1.0f;
    float timeLerpJump = 100.0f;
    // Hover time spent at the top; the jumper's and the sneakers' are reset
    // only by a jump of their kind.
    float countTimeFallJumper = 0.0f;
    float countTimeFallPower = 0.0f;
    float countTimeFallNormal = 0.0f;

    static State Next(State state, Event event);
    void Step(Event event) { state = Next(state, event); }

    // A rise at `speed` toward the height `maxHeight`, from any state.
    void TakeOff(float speed, float maxHeight, float timeLerp);
    // One frame of the rise: slows it a little and returns how far it may go.
    // Per frame, not per second: the rise depends on the frame rate, which is
    // why the game runs at a fixed 60.
    float RiseFrame(float frameTime);

    // The rise drives the height.
    bool Rising() const;
    // No jump is in its own air time: a jump or a fall check may start.
    bool JumpDone() const;
    // The next ground contact is a landing.
    bool LandingAwaited() const;
};

}  // namespace lw
