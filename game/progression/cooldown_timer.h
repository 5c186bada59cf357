// The free rewards' timer read against the wall clock: how much of the
// cool-down has passed, and what a clock that went back means.
#pragma once

#include "game/platform/platform_services.h"

namespace lw {

// Seconds from `from` to `to`, both read as calendar times.
long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
// `t` moved by `seconds` across days, months and years.
LocalDateTime AddSeconds(const LocalDateTime& t, long long seconds);

enum class CooldownState {
    waiting,
    ready,
    // The stored start lies ahead. Local time goes back by itself by up to a
    // day (daylight saving ends, a new time zone): the timer only restarts.
    // Further back the clock was set to claim again: the stock is forfeited.
    clockBack,
    clockBackFar,
};

struct CooldownReading {
    CooldownState state = CooldownState::waiting;
    float fill = 0.0f;  // the elapsed part of the cool-down, 0 to 1
};

inline constexpr long long kClockBackForgiven = 24 * 60 * 60;

CooldownReading ReadCooldown(long long elapsedSeconds, int secondsCooldown);

}  // namespace lw
