// The wire format without a network: list parsing, the acknowledgement, and
// the clean-up that keeps posts within what the service accepts.
#include <gtest/gtest.h>

#include "game/online/score_protocol.h"

namespace lw {
namespace {

struct ListCase {
    const char* what;
    std::string body;
    // The index counts from zero over all lines of the body, skipped ones included, because it
    // gives the player's rank.
    std::vector<std::pair<std::string, int>> rows;  // name and line index
};

// A skipped line still uses up its index. In "a;Null\nb;Null;8\nc\n" the first and last lines have
// too few fields, yet b keeps index 1 and does not move up to 0.
TEST(ParseScoreList, RanksFromLineIndexAndSkipsWhatIsOutsideTheFormat) {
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
        // A body of bare line feeds is a list without rows, which is not the same as no list.
        ASSERT_TRUE(rows.has_value()) << c.what;
        std::vector<std::pair<std::string, int>> got;
        for (const auto& row : *rows) got.emplace_back(row.name, row.lineIndex);
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

TEST(ParseScoreList, NoListAndFieldsAsReceived) {
    EXPECT_EQ(ParseScoreList("null"), std::nullopt);
    EXPECT_EQ(ParseScoreList(""), std::nullopt);
    EXPECT_TRUE(ParseScoreList("NULL").has_value()) << "only lower-case null means no list";
    // The score stays text, so its leading zeros survive, and the closing CR is dropped even with
    // no LF behind it.
    const auto rows = ParseScoreList("Ann;http://a.example/p.png;00120\r");
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front(), (ScoreEntry{"Ann", "http://a.example/p.png", "00120", 0}));
}

TEST(ParseScoreList, AHostileAnswerYieldsAtMostTheLimit) {
    std::string body;
    for (int i = 0; i < 5000; ++i) body += "n;http://x.example/" + std::to_string(i) + ".png;1\n";
    EXPECT_EQ(ParseScoreList(body)->size(), 30u);
    // The rows kept are the first ones: with a limit of 3 the last has index 2.
    EXPECT_EQ(ParseScoreList(body, 3)->back().lineIndex, 2);
}

// The comparison is exact, down to a trailing line feed. The client treats anything else with
// status 200 as unacknowledged and sends the post again.
TEST(IsAcknowledged, OnlyExactlyDone) {
    EXPECT_TRUE(IsAcknowledged("Done"));
    for (const char* body : {"done", "DONE", "Done\n", " Done", "", "Error", "null"}) EXPECT_FALSE(IsAcknowledged(body)) << body;
}

// The order of the fields is part of the check, with the secret last. The score loses its fraction
// without rounding up, so 1234.5 becomes "1234".
TEST(BuildPostForm, FieldsInOrderThenTheSecret) {
    ScorePostValues v{"DEV1", "0123456789abcdef0123", "Ann", "Null", "VN", 1234.5f, 1, 2, 3};
    const ScorePostForm form = BuildPostForm(v);
    const FormFields expected = {{"table", "useTravona"}, {"idUser", "DEV1"}, {"name", "Ann"}, {"avatar", "Null"},
                                 {"score", "1234"},       {"country", "VN"}, {"win", "1"},     {"lose", "2"},
                                 {"fail", "3"},           {"secret", "0123456789abcdef0123"}};
    EXPECT_EQ(form.fields, expected);
    v.secret.clear();
    EXPECT_EQ(BuildPostForm(v).fields.size(), 9u) << "no secret field without a secret";
    v.secret = "short";
    EXPECT_EQ(BuildPostForm(v).fields.size(), 9u) << "a secret the service would refuse is left out";
}

TEST(BuildPostForm, NothingTheServiceWouldRefuse) {
    // The literal is split before the d because a hex escape takes in every hex digit that
    // follows: "\x01d" would be the single character 0x1D.
    ScorePostValues v{"DEV1", "", "a;b\nc\x01" "d", "javascript:alert(1)", "vn", -5.0f, 500, -2, 7};
    const ScorePostForm form = BuildPostForm(v);
    // Looks only into the form built above. The changes to v further down need a new BuildPostForm
    // call, and those checks pick fields by position: 3 is the avatar, 4 the score.
    const auto field = [&](const std::string& name) {
        for (const auto& [k, value] : form.fields)
            if (k == name) return value;
        return std::string("?");
    };
    EXPECT_EQ(field("name"), "abcd");
    EXPECT_EQ(field("avatar"), "Null");
    // The lower-case code is replaced, not converted; "VN" passed unchanged in the test above.
    EXPECT_EQ(field("country"), "Null");
    EXPECT_EQ(field("score"), "0");
    EXPECT_EQ(field("win"), "100") << "the rest waits for the next post";
    // The form also gives the capped number, so a caller can take off exactly what was sent: of
    // 500 wins, 400 remain.
    EXPECT_EQ(form.win, 100);
    EXPECT_EQ(field("lose"), "0");
    // Three thousand million does not fit a signed 32-bit integer, so the cap has to come before
    // any conversion to one.
    v.bestScore = 3e9f;
    v.avatar = "https://user:pw@host.example/a.png";
    EXPECT_EQ(BuildPostForm(v).fields[4].second, "100000000");
    EXPECT_EQ(BuildPostForm(v).fields[3].second, "Null") << "no credentials or '@' in a shared address";
    v.avatar = "https://host.example/a.png";
    EXPECT_EQ(BuildPostForm(v).fields[3].second, v.avatar);
}

// Forty characters of three bytes each are cut to 32, which makes 96 bytes. A cut by bytes could
// end inside a character and leave invalid UTF-8. A name with nothing left after cleaning becomes
// "Null".
TEST(CleanPostedName, CutsCharactersNotBytes) {
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "\xE5\x90\x8D";  // a CJK character
    EXPECT_EQ(CleanPostedName(longName).size(), 32u * 3u);
    EXPECT_EQ(CleanPostedName(";\r\n"), "Null");
    EXPECT_EQ(CleanPostedName("bad\xFFutf8"), "badutf8");
}

// "Null" is refused as an id, in line with the client, which sends nothing for a device of that
// name.
TEST(IsPostableIdUser, TheServicesRule) {
    EXPECT_TRUE(IsPostableIdUser("TESTDEVICE01"));
    for (const char* id : {"", "Null", "with space", "tab\t"}) EXPECT_FALSE(IsPostableIdUser(id)) << id;
    EXPECT_FALSE(IsPostableIdUser(std::string(65, 'a')));
}

TEST(ParseScore32, IntegersWithin32Bits) {
    EXPECT_EQ(ParseScore32("900"), 900);
    EXPECT_EQ(ParseScore32("-12"), -12);
    EXPECT_EQ(ParseScore32("2147483647"), 2147483647);
    // 2147483648 is one above the largest value. Leading spaces and trailing letters are refused
    // too, where strtol would skip the first and stop at the second.
    for (const char* text : {"", "-", "2147483648", "12a", "1.5", " 1"}) EXPECT_EQ(ParseScore32(text), std::nullopt) << text;
}

TEST(DisplayText, PlainTextWithoutControlsAndCut) {
    EXPECT_EQ(DisplayText("[ff0000]red[-]"), "[ff0000]red[-]") << "markup stays literal; the widget does not parse it";
    // Only the escape character goes, and the "[2J" behind it stays as plain text. The bytes C2 85
    // are one control character, U+0085, so the filter has to work on characters.
    EXPECT_EQ(DisplayText("a\x1b[2Jb\tc\xC2\x85"), "a[2Jbc");
    // The limit counts the kept characters without the dots, so the result may be longer than the
    // limit. A text of exactly five is left alone.
    EXPECT_EQ(DisplayText("abcdefgh", 5), "abcde...");
    EXPECT_EQ(DisplayText("abcde", 5), "abcde");
}

}  // namespace
}  // namespace lw
