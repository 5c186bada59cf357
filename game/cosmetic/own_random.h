// A random stream of a decoration's own, so what decorations draw never
// shifts the draws of the run (chunks, items), and a seed still
// reproduces everything.
#pragma once

#include "engine/core/object.h"
#include "engine/core/random.h"

namespace lw {

Random OwnRandom(const GameObject& object);

}  // namespace lw
