// The player's and the room's online names as they travel to the room service
// and into the progress store: only characters the store can hold, none that
// would split a joined player list, and short enough for both.
#pragma once

#include <string>
#include <string_view>

namespace lw {

inline constexpr std::size_t kOnlineNameLength = 16;

// Drops spaces, ";" and every character outside the store's alphabet, then
// keeps the first 16 characters.
std::string CleanOnlineName(std::string_view name);

}  // namespace lw
