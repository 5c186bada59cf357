// The characters the game's progress store can hold; an offer record with any
// other character would fail the store's tamper check once the player holds it.
#pragma once

#include <string_view>

namespace lw::score {

// The ten digits, both Latin alphabets and the five marks: 67 characters. Only
// membership matters here, so the order is not the store's cipher order.
inline constexpr std::string_view kStoreAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,-./;";

inline bool IsStoreText(std::string_view text) {
    for (char c : text) {
        if (kStoreAlphabet.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace lw::score
