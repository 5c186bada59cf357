// A small scene that exercises the engine alone: a lit, fogged street of
// boxes with one spinning box, and one line of text in each interface
// language. `--scene engine-test` shows it.
#pragma once

#include "engine/runtime/runtime.h"

namespace lw {

void RegisterEngineTestScene(Runtime& runtime);

}  // namespace lw
