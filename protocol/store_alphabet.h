// The 67 characters the game's progress store can hold, in its cipher order.
// The score service checks offer records against it, since a record with any
// other character would never pass the store's tamper check.
#pragma once

#include <string_view>

namespace lw::protocol {

// The order is part of the stored format: changing it makes every existing
// store read as defaults. Never change it.
inline constexpr std::string_view kStoreAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,-./;";
static_assert(kStoreAlphabet.size() == 67);

inline bool IsStoreText(std::string_view text) {
    for (char c : text) {
        if (kStoreAlphabet.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace lw::protocol
