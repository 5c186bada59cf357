// The offer records as the game takes them: every record the service hands
// out is accepted, and hostile ones, which would index past the game's lists
// or vanish from the store, are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "protocol/offer_record.h"
#include "server/score/offers.h"

namespace lw::protocol {
namespace {

constexpr int kKinds = 4;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TEST(OfferRecord, EveryRecordTheShippedOffersHandOutIsTaken) {
    const score::Offers offers = score::Offers::Load("content/online/offers.json");
    for (std::int64_t day = 20000; day < 20030; ++day) {
        const std::string mission = offers.MissionRecord(day), challenge = offers.ChallengeRecord(day);
        EXPECT_TRUE(ParseMissionRecord(mission, kKinds)) << mission;
        EXPECT_TRUE(ParseChallengeRecord(challenge, kLetters)) << challenge;
    }
}

TEST(OfferRecord, MissionFieldsAndLineEnds) {
    const auto m = ParseMissionRecord("20450;3;2;15;1;40\r\n", kKinds);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, "20450;3;2;15;1;40");
    EXPECT_EQ(m->itemKind, 2);
    EXPECT_EQ(m->itemCount, 15);
    EXPECT_EQ(m->rewardKind, 1);
    EXPECT_EQ(m->rewardAmount, 40);
    EXPECT_TRUE(ParseMissionRecord("1;1;3;999999999;4;999999999", kKinds)) << "nine digits fit";
}

TEST(OfferRecord, HostileMissionsAreRefused) {
    const char* hostile[] = {
        "",
        "null",
        "1;2;0;10;0",              // five fields
        "1;2;0;10;0;500;7",        // seven
        "1;2;4;10;0;500",          // no such item kind
        "1;2;0;0;0;500",           // nothing to collect: the first token would pay
        "1;2;0;10;5;500",          // reward kind past the icons
        "1;2;0;10;0;0",            // pays nothing
        "1;2;-1;10;0;500",         // a sign
        "1;2;0;+10;0;500",
        "1;2;0;1 0;0;500",         // a space
        "1;2;0;10;0;5000000000",   // ten digits overflow an int
        "1;2;0;4294967306;0;500",  // wraps to 10 when read without a bound
        "1;2;0;;0;500",            // an empty number
        ";2;0;10;0;500",           // an empty identity field
        "x;2;0;10;0;500",          // identity fields are numbers too
        "1;2;0;10;0;500\n\n;",     // only line ends are trimmed, at the end
        "1;2;0;10;0;50\xC3\xA9",   // outside the store's alphabet
        "1;2;0;10;0;500 ",
        "\n",
    };
    for (const char* record : hostile) EXPECT_FALSE(ParseMissionRecord(record, kKinds)) << "'" << record << "'";
    EXPECT_FALSE(ParseMissionRecord("1;2;0;10;0;500", 0)) << "a scene without item kinds takes none";
}

TEST(OfferRecord, ChallengeLettersInOrderAndRange) {
    const auto c = ParseChallengeRecord("20450;1;JUMP;1;1,4\n", kLetters);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, "20450;1;JUMP;1;1,4");
    EXPECT_EQ(c->letters, (std::vector<std::string>{"J", "U", "M", "P"}));
    EXPECT_EQ(c->rewardKind, 1);
    EXPECT_EQ(c->rewardMin, 1);
    EXPECT_EQ(c->rewardMax, 4);
}

TEST(OfferRecord, HostileChallengesAreRefused) {
    const char* hostile[] = {
        "1;1;JUMP;1",           // four fields
        "1;1;JUMP;1;1,4;x",     // six
        "1;1;;1;1,4",           // no word
        "1;1;JUMp;1;1,4",       // a letter the track cannot lay
        "1;1;JU MP;1;1,4",
        "1;1;JUMP;5;1,4",       // reward kind past the icons
        "1;1;JUMP;1;4,4",       // empty range
        "1;1;JUMP;1;9,4",       // reversed
        "1;1;JUMP;1;4",         // one bound
        "1;1;JUMP;1;1,4,9",
        "1;1;JUMP;1;-1,4",
        "1;1;JUMP;1;1,9999999999",
        "1;1;J\xC3\x9cMP;1;1,4",  // a letter outside the store's alphabet
        "1;1;JUMP;1;1,4\t",
    };
    for (const char* record : hostile) EXPECT_FALSE(ParseChallengeRecord(record, kLetters)) << "'" << record << "'";
    EXPECT_FALSE(ParseChallengeRecord("1;1;JUMP;1;1,4", "JUM")) << "P is not laid";
}

}  // namespace
}  // namespace lw::protocol
