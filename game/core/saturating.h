// Adding to a stock without wrapping: a total near the int limit stays at
// the limit instead of turning negative.
#pragma once

#include <algorithm>
#include <limits>

namespace lw {

inline int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace lw
