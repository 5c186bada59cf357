// Rules shared by the starts of items and barriers: the tutorial and
// near-start rules, and starting a stand-by alternative.
#pragma once

#include "engine/core/object.h"

namespace lw {

// True when the object must stay hidden at this start: during the tutorial,
// outside the states that lay content, or near the start position
// (`nearZ` ≤ rangeTakeOff) while the run has not begun.
bool HiddenAtStart(float nearZ);
// Shows and starts an object's alternative: its barrier, its item, or each
// child's item.
void StartAlternative(GameObject* other);
// The hero's world position; the origin while there is no hero.
Vec3 HeroPosition();

}  // namespace lw
