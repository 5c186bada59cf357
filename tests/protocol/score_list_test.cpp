// The answers: list parsing, the acknowledgement, and lines the service
// writes read back by the game as they were stored.
#include <gtest/gtest.h>

#include "protocol/score_list.h"
#include "protocol/score_post.h"

namespace lw::protocol {
namespace {

// One answer body and the rows it should give. The index is checked beside the name because a
// row's rank comes from its line, not from its place among the rows that survive.
struct ListCase {
    const char* what;
    std::string body;
    std::vector<std::pair<std::string, int>> rows;  // name and line index
};

TEST(ParseScoreList, RanksFromLineIndexAndSkipsWhatIsOutsideTheFormat) {
    // Skipped lines still use up an index: in "a;Null;9\n\nc;Null;7" the blank line is 1, so c
    // gets 2. A line needs exactly three fields, but they may be empty, so ";;" is a row. Line
    // feeds alone give a list without rows, which differs from no list.
    const ListCase cases[] = {
        {"two lines ended by LF", "a;Null;9\nb;Null;8\n", {{"a", 0}, {"b", 1}}},
        {"empty second line is counted", "a;Null;9\n\nc;Null;7", {{"a", 0}, {"c", 2}}},
        {"trailing CR dropped", "a;Null;9\r\nb;Null;8\r\n", {{"a", 0}, {"b", 1}}},
        {"short lines skipped", "a;Null\nb;Null;8\nc\n", {{"b", 1}}},
        {"four fields skipped", "a;Null;9;x\nb;Null;8", {{"b", 1}}},
        {"empty fields kept", ";;\n", {{"", 0}}},
        {"only line feeds", "\n\n\n", {}},
    };
    for (const auto& c : cases) {
        const auto rows = ParseScoreList(c.body);
        // Fatal, because the loop below dereferences the optional.
        ASSERT_TRUE(rows.has_value()) << c.what;
        std::vector<std::pair<std::string, int>> got;
        for (const auto& row : *rows) got.emplace_back(row.name, row.lineIndex);
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

TEST(ParseScoreList, NoListAndFieldsAsReceived) {
    // nullopt means the answer held no list at all, and an empty body counts as that too.
    EXPECT_EQ(ParseScoreList("null"), std::nullopt);
    EXPECT_EQ(ParseScoreList(""), std::nullopt);
    EXPECT_TRUE(ParseScoreList("NULL").has_value()) << "only lower-case null means no list";
    // The score stays text, so its leading zeros survive, and the final CR is dropped even with no
    // line feed after it.
    const auto rows = ParseScoreList("Ann;http://a.example/p.png;00120\r");
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front(), (ScoreEntry{"Ann", "http://a.example/p.png", "00120", 0}));
}

TEST(ParseScoreList, AHostileAnswerYieldsAtMostTheLimit) {
    std::string body;
    for (int i = 0; i < 5000; ++i) body += "n;http://x.example/" + std::to_string(i) + ".png;1\n";
    EXPECT_EQ(ParseScoreList(body)->size(), 30u);
    EXPECT_EQ(ParseScoreList(body, 3)->back().lineIndex, 2);
}

// Whatever a post's name and avatar were, once the service has read them its
// list line parses back into exactly those values.
TEST(ScoreLine, StoredValuesComeBackUnchanged) {
    // The second avatar carries a semicolon in its query, so that post is refused whole, although
    // its name alone could have been cleaned.
    const struct {
        std::string name;
        std::string avatar;
    } posted[] = {
        {"a;b;c", "http://a.example/p@2x.png"},
        {"line\nbreak\r", "https://a.example/p.png?x=1;y=2"},
        {"\xe2\x80\xa8sep;", "Null"},
        {std::string(40, ';') + "x", "http://a.example/#frag"},
    };
    std::string body;
    std::vector<ScoreEntry> expected;
    int line = 0;
    for (const auto& p : posted) {
        Form form = {{"table", "useTravona"}, {"idUser", "d"}, {"name", p.name}, {"avatar", p.avatar}, {"score", "7"},
                     {"country", "VN"},       {"win", "0"},    {"lose", "0"},    {"fail", "0"}};
        const auto post = ReadPost(form, {});
        if (!post) continue;  // a refused post is never listed
        // ScoreLine gives the line without its ending, so the line feed is added here.
        body += ScoreLine(post->name, post->avatar, post->score) + "\n";
        expected.push_back({post->name, post->avatar, "7", line++});
    }
    ASSERT_EQ(expected.size(), 3u) << "the avatar with \";\" is refused";
    EXPECT_EQ(ParseScoreList(body), expected);
}

TEST(IsAcknowledged, OnlyExactlyDone) {
    EXPECT_TRUE(IsAcknowledged("Done"));
    // The comparison covers the whole body: even "Done" followed by a line feed is no
    // acknowledgement.
    for (const char* body : {"done", "DONE", "Done\n", " Done", "", "Error", "null"}) EXPECT_FALSE(IsAcknowledged(body)) << body;
}

// Unlike ParseCount, this takes a leading minus; a minus with no digits is still nullopt.
TEST(ParseScore32, IntegersWithin32Bits) {
    EXPECT_EQ(ParseScore32("900"), 900);
    EXPECT_EQ(ParseScore32("-12"), -12);
    EXPECT_EQ(ParseScore32("2147483647"), 2147483647);
    for (const char* text : {"", "-", "2147483648", "12a", "1.5", " 1"}) EXPECT_EQ(ParseScore32(text), std::nullopt) << text;
}

}  // namespace
}  // namespace lw::protocol
