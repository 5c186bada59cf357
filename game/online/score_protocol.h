// The score service's wire format as the game speaks it: the post form, the
// acknowledgement, list parsing and the clean-up that keeps every post within
// what the service accepts. Pure functions, shared by the client and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http/http.h"

namespace lw {

inline constexpr std::string_view kScoreTable = "useTravona";
inline constexpr int kListLimit = 30;
// The service's limits, so that a post it would refuse is never sent.
inline constexpr std::size_t kMaxPostedNameLength = 32;  // code points
inline constexpr int kMaxPostedScore = 100'000'000;
inline constexpr int kMaxPostedIncrement = 100;

// One row of a list answer.
struct ScoreEntry {
    std::string name;
    std::string avatarUrl;  // may be "Null"
    std::string scoreText;
    int lineIndex = 0;  // counted over every line, empty ones included
    bool operator==(const ScoreEntry&) const = default;
};

// What a post carries, before clean-up.
struct ScorePostValues {
    std::string idUser;
    std::string secret;  // empty: no "secret" field
    std::string name;
    std::string avatar;
    std::string country;
    float bestScore = 0.0f;
    int win = 0;
    int lose = 0;
    int fail = 0;
};

// A post as it goes on the wire; win/lose/fail are what it reports, so an
// acknowledgement takes exactly these off the counters.
struct ScorePostForm {
    FormFields fields;
    int win = 0;
    int lose = 0;
    int fail = 0;
};

// 1 to 64 visible ASCII characters and not "Null": an id the service keys on.
bool IsPostableIdUser(std::string_view id);
// Drops ";", control characters and malformed UTF-8, cuts to `maxCodePoints`;
// an empty result is "Null".
std::string CleanPostedName(std::string_view name, std::size_t maxCodePoints = kMaxPostedNameLength);
// The address itself when it is a clean http(s) one, else "Null".
std::string PostableAvatar(std::string_view avatar);
// Two capital letters, else "Null".
std::string PostableCountry(std::string_view country);

ScorePostForm BuildPostForm(const ScorePostValues& values);
FormFields BuildWorldListForm();
FormFields BuildCountryListForm(std::string_view country);
FormFields BuildMultiplayerListForm();

// Only the exact body "Done" acknowledges a post.
bool IsAcknowledged(std::string_view body);

// Nullopt when the answer holds no list ("null" or empty). Lines split at LF,
// a trailing CR dropped; empty lines and lines without exactly three fields
// are skipped but still counted; at most `limit` rows are returned.
std::optional<std::vector<ScoreEntry>> ParseScoreList(std::string_view body, int limit = kListLimit);

// A score field as a 32-bit integer: optional "-", digits, in range.
std::optional<std::int32_t> ParseScore32(std::string_view text);

// Text from the service for display: control characters and malformed UTF-8
// dropped, cut to `maxCodePoints` (0: no cut) with "..." when cut.
std::string DisplayText(std::string_view text, std::size_t maxCodePoints = 0);

}  // namespace lw
