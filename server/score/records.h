// The values that travel between the HTTP side and the storage: one checked
// post, one list row, and the three kinds of ranked list.
#pragma once

#include <cstdint>
#include <string>

namespace lw::score {

struct ScorePost {
    std::string idUser;
    std::string name;
    std::string avatar;   // "Null" or an http(s) address
    std::string country;  // two capitals or "Null"
    std::uint32_t score = 0;
    std::uint32_t win = 0;
    std::uint32_t lose = 0;
    std::uint32_t fail = 0;
    std::string secretHash;  // hex SHA-256 of the posted secret; empty when none was sent
    std::string postKey;     // the post's idempotency key; empty when none was sent
};

struct ScoreRow {
    std::string name;
    std::string avatar;
    std::int64_t value = 0;  // best score, or wins for the multiplayer list
};

// World and country lists rank by best score, the multiplayer list by wins.
enum class ListKind { World, Country, Multiplayer };

}  // namespace lw::score
