// Transitions of the hero's vertical state.
#include "game/runner/hero_vertical.h"

#include <algorithm>

namespace lw {
namespace {

// The rise slows by this much per frame, down to two thirds of its speed.
constexpr float kRiseSlowPerFrame = 0.01f;
// A divisor, not a speed: it grows from 1 by 0.01 a frame, so the slowest rise is reached after
// about 50 frames.
constexpr float kRiseSlowest = 1.5f;

}  // namespace

using S = HeroVertical::State;
using E = HeroVertical::Event;

// Depends on nothing but its arguments and changes nothing; Step stores the result. An event that
// means nothing in a state returns that state, so callers may send events without checking first.
S HeroVertical::Next(S state, E event) {
    // Every state: a take-off starts a rise and a landing grounds.
    if (event == E::takeOff) return S::rising;
    if (event == E::land) return S::grounded;
    switch (state) {
        case S::grounded:
            return event == E::top || event == E::fallStarts ? S::dropping : state;
        case S::rising:
            switch (event) {
                case E::contact: return S::risingTouched;
                case E::top: return S::falling;
                // Grounded here means that the jump is done, not that the feet touch something. If
                // the hero is still in the air, a later fallStarts turns it into dropping.
                case E::endRise: return S::grounded;
                case E::haltRise: return S::adrift;
                default: return state;  // no fall check during the jump's own rise
            }
        case S::risingTouched:
            switch (event) {
                // The earlier contact has already done the jump, so the fall is dropping, where
                // another jump may start. An untouched rise goes to falling instead.
                case E::top: return S::dropping;
                case E::fallStarts: return S::risingOverGap;
                case E::endRise:
                case E::haltRise: return S::grounded;
                default: return state;
            }
        case S::risingOverGap:
            return event == E::top || event == E::endRise || event == E::haltRise ? S::dropping : state;
        case S::falling:
            // A contact on the way down does the jump but does not land the hero; that takes the
            // land event.
            return event == E::contact || event == E::endRise ? S::dropping : state;
        case S::dropping:
            // Only takeOff and land, handled above the switch, leave this state.
            return state;
        case S::adrift:
            switch (event) {
                case E::contact:
                case E::endRise: return S::grounded;
                case E::top:
                case E::fallStarts: return S::falling;
                default: return state;
            }
    }
    return state;
}

void HeroVertical::TakeOff(float speed, float maxHeight, float timeLerp) {
    Step(E::takeOff);
    speedJump = speed;
    maxHeightJump = maxHeight;
    timeLerpJump = timeLerp;
    // Resetting the divisor gives each rise its full speed at first; otherwise it would begin as
    // slow as the last one ended.
    timeBeginJump = 1.0f;
    countTimeFallNormal = 0.0f;
}

// With speedJump 15 and a frame of 1/60 s, the first frame after TakeOff allows 15 / 1.01 / 60,
// about 0.248, and the slowest about 0.167.
float HeroVertical::RiseFrame(float frameTime) {
    timeBeginJump = std::min(timeBeginJump + kRiseSlowPerFrame, kRiseSlowest);
    return speedJump / timeBeginJump * frameTime;
}

bool HeroVertical::Rising() const {
    switch (state) {
        case S::rising:
        case S::risingTouched:
        case S::risingOverGap: return true;
        case S::grounded:
        case S::falling:
        case S::dropping:
        case S::adrift: return false;
    }
    return false;
}

// Overlaps with Rising on purpose of the states: risingTouched and risingOverGap are true in both,
// so a new jump can interrupt a rise that has been touched.
bool HeroVertical::JumpDone() const {
    switch (state) {
        case S::grounded:
        case S::risingTouched:
        case S::risingOverGap:
        case S::dropping: return true;
        case S::rising:
        case S::falling:
        case S::adrift: return false;
    }
    return false;
}

// Next does not consult this: a land event grounds the hero from any state, so the caller has to
// ask first.
bool HeroVertical::LandingAwaited() const {
    switch (state) {
        case S::risingOverGap:
        case S::falling:
        case S::dropping: return true;
        case S::grounded:
        case S::rising:
        case S::risingTouched:
        case S::adrift: return false;
    }
    return false;
}

}  // namespace lw
