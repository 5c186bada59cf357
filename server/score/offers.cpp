// Reading and checking the offers file, and building the day's records.
#include "server/score/offers.h"

#include <limits>

#include "engine/content/json_reader.h"
#include "protocol/store_alphabet.h"

namespace lw::score {
namespace {

// Turns a JSON content file into two lists of offers and formats one entry of each for a given
// day. Load passes the file's text to Parse, which checks ranges, letters and leftover fields
// before it returns, so the record methods only have to handle an empty list. They choose by day
// modulo list length: the same day and file give the same record, and lists of different lengths
// rotate independently.
constexpr int kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr int kLastRewardKind = 4;

// The remainder takes the sign of the day, hence the second step: day -1 of 3 gives -1, then 2.
// Day 20000 of 7 gives 1. The count must not be 0, which both callers rule out first.
std::size_t Pick(std::int64_t day, std::size_t count) {
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::size_t>((day % n + n) % n);
}

}  // namespace

Offers Offers::Parse(std::string_view text, std::string source) {
    const JsonDocument document = JsonDocument::Parse(std::string(text), std::move(source));
    JsonReader root(document);
    root.ExpectObject();
    // Read before the missions because it bounds their kind. With 0 the allowed range is 0 to -1,
    // so no mission can pass.
    const int kinds = root.Integer("missionKinds", 0, 1000);
    const auto lettersField = root.Take("challengeLetters");
    // May be absent; the letters are then empty and any challenge word fails the check below.
    const std::string letters = lettersField ? lettersField->Text() : "";
    for (char c : letters) {
        // The word is one ";"-field of a record the game stores.
        if (c == ';' || !protocol::IsStoreText(std::string_view(&c, 1))) {
            lettersField->Fail("may hold only letters the store keeps");
        }
    }

    Offers offers;
    if (auto missions = root.Take("missions")) {
        missions->ExpectArray();
        for (std::size_t i = 0; i < missions->Size(); ++i) {
            JsonReader entry = missions->Item(i);
            entry.ExpectObject();
            MissionOffer offer;
            offer.kind = entry.Integer("kind", 0, kinds - 1);
            offer.count = entry.Integer("count", 1, kMaxInt);
            offer.rewardKind = entry.Integer("rewardKind", 0, kLastRewardKind);
            offer.reward = entry.Integer("reward", 1, kMaxInt);
            // Has to follow the last read of the entry, since a field not read by then counts as
            // unknown.
            entry.RejectUnknown();
            offers.missions_.push_back(offer);
        }
    }
    if (auto challenges = root.Take("challenges")) {
        challenges->ExpectArray();
        for (std::size_t i = 0; i < challenges->Size(); ++i) {
            JsonReader entry = challenges->Item(i);
            entry.ExpectObject();
            ChallengeOffer offer;
            offer.word = entry.Text("word");
            if (offer.word.empty()) entry.FailAt("word", "empty word");
            for (char c : offer.word) {
                if (letters.find(c) == std::string::npos) {
                    entry.FailAt("word", "letter '" + std::string(1, c) + "' is not in \"challengeLetters\"");
                }
            }
            offer.rewardKind = entry.Integer("rewardKind", 0, kLastRewardKind);
            offer.rewardMin = entry.Integer("min", 0, kMaxInt - 1);
            // The maximum is exclusive, so it starts one above the minimum: min 5 needs max 6 or
            // more. Capping min at kMaxInt - 1 keeps this sum from overflowing.
            offer.rewardMax = entry.Integer("max", offer.rewardMin + 1, kMaxInt);
            entry.RejectUnknown();
            offers.challenges_.push_back(offer);
        }
    }
    root.RejectUnknown();
    return offers;
}

Offers Offers::Load(const std::filesystem::path& file) { return Parse(ReadContentFile(file), file.string()); }

std::string Offers::MissionRecord(std::int64_t day) const {
    if (missions_.empty()) return "null";
    const std::size_t index = Pick(day, missions_.size());
    const MissionOffer& m = missions_[index];
    return std::to_string(day) + ';' + std::to_string(index) + ';' + std::to_string(m.kind) + ';' +
           std::to_string(m.count) + ';' + std::to_string(m.rewardKind) + ';' + std::to_string(m.reward);
}

// The comma keeps the two reward bounds together as one of five ";" fields.
std::string Offers::ChallengeRecord(std::int64_t day) const {
    if (challenges_.empty()) return "null";
    const std::size_t index = Pick(day, challenges_.size());
    const ChallengeOffer& c = challenges_[index];
    return std::to_string(day) + ';' + std::to_string(index) + ';' + c.word + ';' + std::to_string(c.rewardKind) + ';' +
           std::to_string(c.rewardMin) + ',' + std::to_string(c.rewardMax);
}

std::int64_t DayNumber(std::chrono::system_clock::time_point now) {
    // floor rounds towards the past, so a moment just before the epoch is day -1, where a plain
    // cast would give 0.
    return std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
}

}  // namespace lw::score
