// The daily offers: the shipped file is valid, records are what the game
// accepts and can store, and each day's record differs from the day before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/base/content_error.h"
#include "game/core/save_load_data.h"
#include "server/score/offers.h"

namespace lw::score {
namespace {

// Checks the daily offers from parsing to the records sent to the game. The shipped file is loaded
// and its records taken apart with Split and IsDigits, while small inline JSON texts pin down
// exact records, refusals and error messages. Records depend on the day number passed in, so the
// tests choose fixed days and never read the clock.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(at, start);
        // At the last part end is npos, and substr cuts the oversized count to the text's end.
        // Empty parts are kept, so 1;;2 gives three parts and a missing field still shows.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Refuses an empty text and a minus sign as well as letters, so a blank or negative field fails.
bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The environment variable names the source folder; without it the path is taken from the current
// folder.
std::filesystem::path ShippedOffers() {
    const char* source = std::getenv("LANEWAY_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content/online/offers.json";
}

TEST(Offers, ShippedRecordsAreWellFormedForAWeekOfDays) {
    const Offers offers = Offers::Load(ShippedOffers());
    std::set<std::string> missions;
    // Seven days in a row, 20000 to 20006.
    for (std::int64_t day = 20000; day < 20007; ++day) {
        const std::string mission = offers.MissionRecord(day);
        const std::string challenge = offers.ChallengeRecord(day);
        // The game keeps the records in its store: they must pass its tamper copy.
        for (const std::string& record : {mission, challenge}) {
            // Encoding and decoding with the same key must give the record back; a character the
            // cipher cannot carry would come out changed.
            EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(record, "k3y-9"), "k3y-9"), record);
        }

        const auto m = Split(mission, ';');
        // Fatal, because the fields are indexed below.
        ASSERT_EQ(m.size(), 6u) << mission;
        for (const auto& field : m) EXPECT_TRUE(IsDigits(field)) << mission;
        // Reward kinds run from 0 to 4, matching the refusal of 5 further down.
        EXPECT_LE(std::stoi(m[4]), 4) << "reward kind of " << mission;
        missions.insert(mission);

        const auto c = Split(challenge, ';');
        ASSERT_EQ(c.size(), 5u) << challenge;
        EXPECT_TRUE(IsDigits(c[0]) && IsDigits(c[1]) && IsDigits(c[3])) << challenge;
        // The third field is the word, so it is checked for being present rather than for digits.
        EXPECT_FALSE(c[2].empty()) << challenge;
        const auto range = Split(c[4], ',');
        ASSERT_EQ(range.size(), 2u) << challenge;
        // Fatal, so that std::stoi below is not handed text without digits.
        ASSERT_TRUE(IsDigits(range[0]) && IsDigits(range[1])) << challenge;
        EXPECT_LT(std::stoi(range[0]), std::stoi(range[1])) << challenge;
    }
    // A set drops duplicates, so seven entries mean that no two days gave the same mission.
    EXPECT_EQ(missions.size(), 7u) << "each day of the week should differ";
}

TEST(Offers, TheDaysRecordChangesEvenWithASingleOffer) {
    const Offers offers = Offers::Parse(R"({"missionKinds": 1, "challengeLetters": "AB",
        "missions": [{"kind": 0, "count": 5, "rewardKind": 0, "reward": 100}],
        "challenges": [{"word": "BA", "rewardKind": 1, "min": 4, "max": 9}]})");
    // The record opens with the day, 100, and ends with count 5, reward kind 0 and reward 100.
    EXPECT_EQ(offers.MissionRecord(100), "100;0;0;5;0;100");
    // The range is written as min,max inside one field, so a semicolon split still gives five
    // fields.
    EXPECT_EQ(offers.ChallengeRecord(100), "100;0;BA;1;4,9");
    // The game refuses an offer equal to the completed one; the day keeps a
    // repeat of the same goal on a later day acceptable.
    EXPECT_NE(offers.MissionRecord(101), offers.MissionRecord(100));
    EXPECT_NE(offers.ChallengeRecord(101), offers.ChallengeRecord(100));
}

TEST(Offers, NoOfferAnswersNull) {
    const Offers offers = Offers::Parse(R"({"missionKinds": 0})");
    EXPECT_EQ(offers.MissionRecord(1), "null");
    EXPECT_EQ(offers.ChallengeRecord(1), "null");
}

TEST(Offers, RefusesEntriesTheGameCannotUse) {
    // Most entries break one rule of an otherwise valid offer. Kind 2 fails with missionKinds 2
    // because kinds count from 0, and min 4 with max 4 fails because the range must not be empty.
    const char* bad[] = {
        R"({"missionKinds": 2, "missions": [{"kind": 2, "count": 5, "rewardKind": 0, "reward": 1}]})",
        R"({"missionKinds": 2, "missions": [{"kind": 0, "count": 5, "rewardKind": 5, "reward": 1}]})",
        R"({"missionKinds": 2, "missions": [{"kind": 0, "count": 0, "rewardKind": 0, "reward": 1}]})",
        R"({"missionKinds": 2, "missions": [{"kind": 0, "count": "5", "rewardKind": 0, "reward": 1}]})",
        R"({"missionKinds": 2, "missions": [{"kind": -1, "count": 5, "rewardKind": 0, "reward": 1}]})",
        R"({"missionKinds": 1, "challengeLetters": "AB", "challenges": [{"word": "ABC", "rewardKind": 0, "min": 1, "max": 2}]})",
        R"({"missionKinds": 1, "challengeLetters": "AB", "challenges": [{"word": "", "rewardKind": 0, "min": 1, "max": 2}]})",
        R"({"missionKinds": 1, "challengeLetters": "AB", "challenges": [{"word": "AB", "rewardKind": 0, "min": 4, "max": 4}]})",
        R"({"missionKinds": 1, "challengeLetters": "A;", "challenges": []})",
        R"({"missionKinds": 1, "challengeLetters": "A\u00e9", "challenges": []})",
        R"({"missionKinds": 1, "challengeLetters": "A ", "challenges": []})",
        R"([1, 2])",
        R"({"missionKinds": )",
    };
    // Broken JSON must also surface as ContentError, so a caller has one type to catch.
    for (const char* json : bad) EXPECT_THROW(Offers::Parse(json), ContentError) << json;
}

TEST(Offers, ErrorsNameTheLineAndTheField) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"{\"missionKinds\": 2,\n \"missions\": [{\"kind\": 2, \"count\": 5, \"rewardKind\": 0, \"reward\": 1}]}",
         "offers.json:2: /missions/0/kind: expected a whole number from 0 to 1"},
        {R"({"missionKinds": 1, "mission": []})", "offers.json:1: /mission: unknown field"},
        {R"({"missionKinds": 1, "challengeLetters": "A;"})", "offers.json:1: /challengeLetters: may hold only letters the store keeps"},
    };
    for (const auto& c : cases) {
        try {
            Offers::Parse(c.json);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(Offers, DayNumberCountsUtcDays) {
    using namespace std::chrono;
    EXPECT_EQ(DayNumber(system_clock::time_point{}), 0);
    // 23 hours into day 20000 still counts as that day; the next case is the first instant of day
    // 20001.
    EXPECT_EQ(DayNumber(system_clock::time_point{hours(24 * 20000 + 23)}), 20000);
    EXPECT_EQ(DayNumber(system_clock::time_point{hours(24 * 20001)}), 20001);
}

}  // namespace
}  // namespace lw::score

