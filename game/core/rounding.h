// The one float-to-int conversion of the game: nearest integer, halves to the
// even neighbour (std::round sends halves away from zero, which is wrong here).
#pragma once

namespace lw {

// Saturates at the int range; NaN gives 0.
int RoundToInt(double value);

}  // namespace lw
