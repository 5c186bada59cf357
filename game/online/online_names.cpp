// Cleaning of online names.
#include "game/online/online_names.h"

#include "protocol/store_alphabet.h"

namespace lw {

std::string CleanOnlineName(std::string_view name) {
    std::string kept;
    for (const char c : name) {
        if (kept.size() == kOnlineNameLength) break;
        // ";" is in the store's alphabet, but it separates the room's player list.
        if (c == ';' || protocol::kStoreAlphabet.find(c) == std::string_view::npos) continue;
        kept += c;
    }
    return kept;
}

}  // namespace lw
