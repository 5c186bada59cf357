// The answers: the post's acknowledgement and the ranked list format, written
// by the service and read by the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/score_fields.h"

namespace lw::protocol {

// One row of a list answer.
struct ScoreEntry {
    std::string name;
    std::string avatarUrl;  // may be "Null"
    std::string scoreText;
    int lineIndex = 0;  // counted over every line, empty ones included
    bool operator==(const ScoreEntry&) const = default;
};

// Only the exact body "Done" acknowledges a post.
bool IsAcknowledged(std::string_view body);

// One list line, without its line feed: "name;avatar;value". The name and
// avatar must have passed their field rules, so neither holds ";" or a break.
std::string ScoreLine(std::string_view name, std::string_view avatar, std::int64_t value);

// Nullopt when the answer holds no list ("null" or empty). Lines split at LF,
// a trailing CR dropped; empty lines and lines without exactly three fields
// are skipped but still counted; at most `limit` rows are returned.
std::optional<std::vector<ScoreEntry>> ParseScoreList(std::string_view body, int limit = kListLimit);

// A score field as a 32-bit integer: optional "-", digits, in range.
std::optional<std::int32_t> ParseScore32(std::string_view text);

}  // namespace lw::protocol
