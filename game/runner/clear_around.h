// Clearing the way around the hero: what a hoverboard's absorbed crash and a
// revival both do to the obstacles and pickups near it.
#pragma once

#include "engine/base/math.h"

namespace lw {

// Every removable obstacle (its parent reset and hidden) and every pickup
// but gates and tunnel markers (reset and hidden) within `radius`.
void ClearAround(const Vec3& centre, float radius);

}  // namespace lw
