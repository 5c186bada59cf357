// Text that other players wrote, made safe to show: the score lists' names
// and scores arrive from the service as received.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

// Control characters and malformed UTF-8 dropped, cut to `maxCodePoints`
// (0: no cut) with "..." when cut.
std::string DisplayText(std::string_view text, std::size_t maxCodePoints = 0);

}  // namespace lw
