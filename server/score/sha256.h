// SHA-256, used to keep only a digest of each player's posting secret.
#pragma once

#include <string>
#include <string_view>

namespace lw::score {

// Lower-case hex digest of `data`.
std::string Sha256Hex(std::string_view data);

}  // namespace lw::score
