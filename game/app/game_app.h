// The game application: sets up the runtime from the command line, loads
// the progress store and the content, registers the scenes and runs either
// a script, a number of frames, or interactive play.
#pragma once

#include "game/app/app_options.h"

namespace lw {

// The process exit code: 0, 1 when a script expectation failed, 2 for bad
// input (command line, script, content).
int RunApp(const AppOptions& options);

}  // namespace lw
