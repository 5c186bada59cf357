// What the X server shows at the centre of the current GL window, read back
// from the server rather than from the back buffer. Kept apart from the test:
// Xlib's macros clash with GoogleTest's names.
#pragma once

#include "engine/base/math.h"

namespace lw {

// (-1, -1, -1, -1) when the window cannot be read.
Vec4 ShownAtWindowCentre();

}  // namespace lw
