// Transitions of the hero's sideways state.
#include "game/runner/hero_lateral.h"

namespace lw {

using S = HeroLateral::State;
using E = HeroLateral::Event;

// A pure lookup that writes nothing; Step stores the result. An event with no case for the current
// state returns that state unchanged, so callers may send events freely: a halt in inLane or a
// second halt in halted does nothing.
S HeroLateral::Next(S state, E event) {
    // Every state: a bounce-back takes over and a reset settles.
    if (event == E::bounce) return S::bouncing;
    if (event == E::reset) return S::inLane;
    switch (state) {
        case S::inLane:
            return event == E::change ? S::changing : state;
        case S::changing:
            switch (event) {
                case E::arrive: return S::inLane;
                case E::hold: return S::held;
                case E::halt: return S::halted;
                default: return state;
            }
        case S::held:
            switch (event) {
                case E::change: return S::changing;
                // A frozen change has no motion left to stop, so a halt settles it in inLane,
                // while the same halt turns a moving change into halted.
                case E::arrive:
                case E::halt: return S::inLane;
                default: return state;
            }
        case S::halted:
            return event == E::arrive || event == E::hold ? S::inLane : state;
        case S::bouncing:
            switch (event) {
                case E::haltBounce: return S::stuck;
                case E::settle: return S::inLane;
                default: return state;
            }
        case S::stuck:
            return event == E::settle ? S::inLane : state;
    }
    return state;
}

void HeroLateral::StartChange(int direction, float changeSpeed) {
    if (LaneCommandsWait()) return;
    Step(E::change);
    // Counts from numberLaneOld, which stays put until Arrive. A change started from held
    // therefore replaces the frozen one: with old lane 0 and frozen target 1, direction -1 gives
    // -1, not 0.
    numberLaneNew = numberLaneOld + direction;
    sightCheckMove = direction;
    speedMove = changeSpeed;
}

void HeroLateral::Arrive() {
    Step(E::arrive);
    numberLaneOld = numberLaneNew;
}

void HeroLateral::StartBounce(int bounceSight, float bounceSpeed) {
    Step(E::bounce);
    // Withdraws the target, so a later Arrive copies the lane the hero came from and not the
    // abandoned one.
    numberLaneNew = numberLaneOld;
    sightCheckBack = bounceSight;
    speedBack = bounceSpeed;
}

bool HeroLateral::LaneCommandsWait() const {
    switch (state) {
        case S::inLane:
        case S::held: return false;
        case S::changing:
        case S::halted:
        case S::bouncing:
        case S::stuck: return true;
    }
    return false;
}

bool HeroLateral::BounceBlocks() const {
    switch (state) {
        case S::bouncing:
        case S::stuck: return true;
        case S::inLane:
        case S::changing:
        case S::held:
        case S::halted: return false;
    }
    return false;
}

bool HeroLateral::ChangeUnfinished() const {
    switch (state) {
        case S::changing:
        case S::halted: return true;
        case S::inLane:
        case S::held:
        case S::bouncing:
        case S::stuck: return false;
    }
    return false;
}

// Differs from ChangeUnfinished in three states: held and bouncing count here, halted does not.
bool HeroLateral::UnderWay() const {
    switch (state) {
        case S::changing:
        case S::held:
        case S::bouncing: return true;
        case S::inLane:
        case S::halted:
        case S::stuck: return false;
    }
    return false;
}

}  // namespace lw
