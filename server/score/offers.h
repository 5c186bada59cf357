// The daily mission and challenge offers, read from a content file and
// rotated by day. Each record carries its day, so that a goal completed
// yesterday is not mistaken for today's offer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lw::score {

struct MissionOffer {
    int kind = 0;  // index into the game's mission item kinds
    int count = 0;
    int rewardKind = 0;  // 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters
    int reward = 0;
};

struct ChallengeOffer {
    std::string word;
    int rewardKind = 0;
    int rewardMin = 0;
    int rewardMax = 0;  // exclusive
};

class Offers {
public:
    // Throws ContentError at `source`, the line and the field of the first bad
    // entry: an item kind or letter the game lacks, a reward kind outside
    // 0..4, an empty range, a field nobody reads.
    static Offers Parse(std::string_view json, std::string source = "offers.json");
    static Offers Load(const std::filesystem::path& file);

    // "day;index;kind;count;rewardKind;reward", or "null" with no missions.
    std::string MissionRecord(std::int64_t day) const;
    // "day;index;word;rewardKind;min,max", or "null" with no challenges.
    std::string ChallengeRecord(std::int64_t day) const;

private:
    std::vector<MissionOffer> missions_;
    std::vector<ChallengeOffer> challenges_;
};

// Days since 1970-01-01 in UTC: offers change at midnight UTC.
std::int64_t DayNumber(std::chrono::system_clock::time_point now);

}  // namespace lw::score
