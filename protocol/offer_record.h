// The mission and challenge records the score service hands out, as the game
// accepts them: a record is taken only when every field can be used as it
// stands (a count, a kind that exists, letters the track can lay).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::protocol {

inline constexpr int kRewardKindCount = 5;  // coins, keys, hoverboards, head starts, score boosters

struct MissionRecord {
    std::string text;  // the record as stored and compared, without a line end
    int itemKind = 0;
    int itemCount = 0;
    int rewardKind = 0;
    int rewardAmount = 0;
};

struct ChallengeRecord {
    std::string text;
    std::vector<std::string> letters;  // one-character strings, in the word's order
    int rewardKind = 0;
    int rewardMin = 0;
    int rewardMax = 0;  // the amount drawn is below it
};

// Six fields joined by ";"; `itemKinds` is how many mission item kinds the
// game lays. Nullopt for anything else, a trailing CR/LF aside.
std::optional<MissionRecord> ParseMissionRecord(std::string_view body, int itemKinds);
// Five fields; every letter of the word must be one of `letters`.
std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view body, std::string_view letters);

}  // namespace lw::protocol
