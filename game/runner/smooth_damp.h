// Critically damped smoothing toward a moving target, for positions and for
// Euler angles (which take the short way round).
#pragma once

#include "engine/base/math.h"

namespace lw {

// One frame of `dt` seconds with smoothing time `smoothTime`; `velocity` is
// kept by the caller between frames. Never overshoots the target.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

// The same on three angles in degrees: a target more than half a turn away is
// taken from the near side, so 359.9 -> 0.1 moves 0.2 degrees, not 359.8.
Vec3 SmoothDampAngles(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

}  // namespace lw
