// A headless autoplayed run of the shipped track, taken from the menu into
// play with the tutorial off: the run the allocation check, the logic
// benchmark and the soak measure.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/app_options.h"
#include "game/app/game_session.h"

namespace lw {

AppOptions AutoplayRunOptions(std::uint64_t seed, std::string store, std::string deviceId);

// Turns the tutorial off in the store, taps Play and runs fixed frames until the run is in
// play, at most maxFrames in all; true once it is.
bool FrameIntoPlay(GameSession& session, int maxFrames = 3000);

}  // namespace lw
