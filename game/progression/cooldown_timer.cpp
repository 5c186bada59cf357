// Calendar arithmetic on the device's local time, and the timer's reading.
#include "game/progression/cooldown_timer.h"

#include <algorithm>

namespace lw {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // The calendar repeats every 400 years. Taking 399 off first rounds negative years down: -1
    // gives era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Days before a month counted from March: April (1) gives 31, May (2) gives 61.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    // mp 0 to 9 are March to December; 10 and 11 are January and February, which the next line
    // moves into the following year.
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

long long ToSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

}  // namespace

long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) { return ToSeconds(to) - ToSeconds(from); }

LocalDateTime AddSeconds(const LocalDateTime& t, long long seconds) {
    const long long total = ToSeconds(t) + seconds;
    long long days = total / 86400, rest = total % 86400;
    // Division rounds toward zero, so times before 1970 leave a negative rest: -1 becomes second
    // 86399 of the day before.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = int(rest / 3600);
    out.minute = int(rest / 60 % 60);
    out.second = int(rest % 60);
    return out;
}

CooldownReading ReadCooldown(long long elapsedSeconds, int secondsCooldown) {
    // Exactly one day back (-86400) is still forgiven; -86401 is not.
    if (elapsedSeconds < -kClockBackForgiven) return {CooldownState::clockBackFar, 0.0f};
    if (elapsedSeconds < 0) return {CooldownState::clockBack, 0.0f};
    // A cool-down of zero or less is ready at once and never reaches the division below.
    if (secondsCooldown <= 0 || elapsedSeconds >= secondsCooldown) return {CooldownState::ready, 1.0f};
    return {CooldownState::waiting, std::clamp(float(double(elapsedSeconds) / secondsCooldown), 0.0f, 1.0f)};
}

}  // namespace lw
