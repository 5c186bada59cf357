// Half-to-even rounding done explicitly, so it does not depend on the
// floating-point environment's current rounding mode.
#include "game/core/rounding.h"

#include <cmath>
#include <limits>

namespace lw {

int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (whole <= kMin) return std::numeric_limits<int>::min();
    if (whole >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

}  // namespace lw
