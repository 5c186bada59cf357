// The field rules one at a time: the cases a hostile or broken client could
// send, and the forms both ends build and read.
#include <gtest/gtest.h>

#include "protocol/score_post.h"

namespace lw::protocol {
namespace {

// The result type is unsigned, yet the ceiling is the signed maximum: 2147483648 would fit a
// uint32 and is still refused. Leading zeros stay decimal, so "007" reads as 7. A stray character
// refuses the whole text, so "1e3" does not come back as the 1 before the letter.
TEST(ParseCount, AcceptsOnlyPlainDecimalWithinSigned32Bits) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"0", 0u},           {"007", 7u},          {"2147483647", 2147483647u}, {"2147483648", std::nullopt},
        {"", std::nullopt},  {"-1", std::nullopt}, {"+1", std::nullopt},        {"1e3", std::nullopt},
        {" 1", std::nullopt}, {"0x10", std::nullopt}, {"99999999999", std::nullopt}, {"1.0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCount(c.text), c.value) << "\"" << c.text << "\"";
}

// Repeats whole byte sequences, which the std::string(count, char) form cannot do for a character
// of several bytes. A count of zero or less gives an empty string.
std::string Repeat(const char* text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Two outcomes must stay apart: characters that are merely unwanted are removed and the rest kept,
// while malformed UTF-8 refuses the name with nullopt. A name left empty by the removal becomes
// "Null", as ";;;" does.
TEST(CleanName, StripsListBreakersAndCutsByCodePoints) {
    // The literal with \x7f is split before its C because a hex escape swallows every hex digit
    // after it, and C is one.
    const struct {
        std::string in;
        std::optional<std::string> out;
    } cases[] = {
        {"Bob", "Bob"},
        {"Bo;b", "Bob"},
        {"Bob\r\n", "Bob"},
        {"A\tB\x7f" "C", "ABC"},
        {"x\xc2\x85y", "xy"},              // C1 next line
        {"x\xe2\x80\xa8y", "xy"},          // line separator
        {";;;", "Null"},
        {std::string(40, 'a'), std::string(32, 'a')},
        // 33 three-byte characters are cut after 32 characters, not 32 bytes.
        {Repeat("\xe4\xb8\xad", 33), Repeat("\xe4\xb8\xad", 32)},
        {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd"},
        {"bad\xff", std::nullopt},
        {"\xc0\xaf", std::nullopt},        // overlong "/"
        {"\xed\xa0\x80", std::nullopt},    // surrogate
        {"\xe4\xb8", std::nullopt},        // cut sequence
    };
    for (const auto& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << "name \"" << c.in << "\"";
    // CleanName returns nullopt for a stray \xff, while PostableName removes the byte and keeps
    // the text on both sides of it.
    EXPECT_EQ(PostableName("bad\xff" "utf8"), "badutf8") << "the client drops what the service would refuse";
}

TEST(FieldChecks, IdCountryAndSecret) {
    EXPECT_TRUE(IsValidIdUser("a"));
    EXPECT_TRUE(IsValidIdUser(std::string(64, 'x')));
    // "Null" is well formed but refused as an id, although the name, country and avatar fields all
    // take that word.
    for (const std::string bad : {"", "a b", "a\nb", "Null", "\xc3\xa9"}) EXPECT_FALSE(IsValidIdUser(bad)) << bad;
    EXPECT_FALSE(IsValidIdUser(std::string(65, 'x')));

    // A country is two capital letters or exactly "Null"; other spellings of that word fail, so
    // case matters in both forms.
    for (const char* ok : {"VN", "CN", "Null"}) EXPECT_TRUE(IsValidCountry(ok)) << ok;
    for (const char* bad : {"vn", "V", "VNM", "", "NULL", "null", "V1"}) EXPECT_FALSE(IsValidCountry(bad)) << bad;

    EXPECT_TRUE(IsValidSecret(std::string(48, 'Z')));
    EXPECT_FALSE(IsValidSecret(std::string(15, 'Z')));
    EXPECT_FALSE(IsValidSecret(std::string(129, 'Z')));
    // Twenty characters is an accepted length, as the secret in the PostForm test shows, so only
    // the trailing space can cause this refusal.
    EXPECT_FALSE(IsValidSecret(std::string(20, 'Z') + " "));

    // This key has 16 characters and the next has 4 + 60 = 64, the shortest and longest accepted;
    // the list below starts with 15 and 65, one step outside each end.
    EXPECT_TRUE(IsValidPostKey("0123456789abcdef"));
    EXPECT_TRUE(IsValidPostKey("A-b_" + std::string(60, '9')));
    // The vector is spelled out because the list mixes literals with a std::string, from which a
    // bare braced list could not deduce one element type.
    for (const std::string& bad : std::vector<std::string>{"0123456789abcde", std::string(65, 'k'), "0123456789abcdef;",
                                                          "0123456789 abcdef", "0123456789abcdef\n"}) {
        EXPECT_FALSE(IsValidPostKey(bad)) << bad;
    }
}

// "@" is a plain character after the host (retina "@2x" names, handles in
// paths); before it, it starts a user part: credentials shown to every
// player, and a host that reads as another ("http://bank.example@evil/").
TEST(IsValidAvatar, HttpAddressesWithAHostAndNoUserPart) {
    for (const char* ok : {"Null", "http://a.example/p.png", "https://cdn.example:8443/a/b.jpg?x=1&y=%20",
                           "https://a.example/p@2x.png", "http://a.example/u/@ann/p.png", "http://a.example?who=@ann",
                           "http://a.example#@frag"}) {
        EXPECT_TRUE(IsValidAvatar(ok)) << ok;
    }
    for (const char* bad : {"null", "", "ftp://a/b", "file:///etc/passwd", "javascript:alert(1)", "HTTP://a/b",
                            "http://", "http:///p", "http://:80/p", "http://a/b;c", "http://a/b c", "http://a/\n",
                            "https://a/\"x\"", "http://a\\@b/", "http://user:pw@a/b", "http://user@a/b",
                            "http://a.example@evil.example/p.png", "http://@a/b"}) {
        EXPECT_FALSE(IsValidAvatar(bad)) << bad;
    }
    EXPECT_TRUE(IsValidAvatar("http://a/" + std::string(503, 'x')));
    EXPECT_FALSE(IsValidAvatar("http://a/" + std::string(504, 'x')));
}

// The nine required fields with acceptable values, and neither of the optional ones, secret and
// postKey. Each call builds a fresh form, so a test can spoil its own copy.
Form ValidPost() {
    return {{"table", "useTravona"}, {"idUser", "dev1"}, {"name", "Bob"}, {"avatar", "Null"}, {"score", "120"},
            {"country", "VN"},       {"win", "1"},        {"lose", "0"},   {"fail", "2"}};
}

TEST(ReadPost, TakesTheFieldsAndTheSecret) {
    Form form = ValidPost();
    form["name"] = "B;ob";
    form["secret"] = std::string(48, 'k');
    const auto post = ReadPost(form, {});
    ASSERT_TRUE(post);
    // PostValues lists country before score, unlike the form, so the order of these initialisers
    // matters. The name has lost its semicolon, and the absent postKey reads as an empty string.
    EXPECT_EQ(*post, (PostValues{"dev1", "Bob", "Null", "VN", 120, 1, 0, 2, std::string(48, 'k'), ""}));
    EXPECT_TRUE(ReadPost(ValidPost(), {})->secret.empty());
}

TEST(ReadPost, RefusesAnyBadOrMissingField) {
    // At most 1000 for the score and 5 for a match count; the cases 1001 and 6 each lie one above.
    const PostLimits limits{1000, 5};
    const struct {
        const char* field;
        const char* value;  // nullptr removes the field
    } cases[] = {
        {"table", "users"}, {"table", nullptr},  {"idUser", ""},       {"idUser", nullptr}, {"name", nullptr},
        {"name", "\xff"},   {"avatar", "x"},     {"score", "1001"},    {"score", "-5"},     {"score", ""},
        {"country", "xx"},  {"win", "6"},        {"lose", "1;"},       {"fail", "abc"},     {"secret", "short"},
        {"postKey", "short"},
    };
    // Every case starts from a valid form, so a refusal can only come from the one field it
    // changes. The last cases show that an optional field may be absent but not malformed: a short
    // secret or postKey refuses the whole post.
    for (const auto& c : cases) {
        Form form = ValidPost();
        // A std::string cannot be assigned from a null pointer, so the missing-field cases take
        // the other branch.
        if (c.value) {
            form[c.field] = c.value;
        } else {
            form.erase(c.field);
        }
        EXPECT_FALSE(ReadPost(form, limits)) << c.field << " = " << (c.value ? c.value : "(missing)");
    }
    // The control: the unchanged form passes under the same limits, so these limits alone do not
    // explain the refusals above.
    EXPECT_TRUE(ReadPost(ValidPost(), limits));
}

TEST(PostForm, TheNineFieldsInOrderThenTheSecretAndTheKey) {
    PostValues v{"DEV1", "Ann", "Null", "VN", 1234, 1, 2, 3, "0123456789abcdef0123", "k0123456789abcdef"};
    // FormFields compares as a sequence, so this fixes the order of the pairs as well as their
    // values.
    const FormFields expected = {{"table", "useTravona"}, {"idUser", "DEV1"}, {"name", "Ann"}, {"avatar", "Null"},
                                 {"score", "1234"},       {"country", "VN"}, {"win", "1"},     {"lose", "2"},
                                 {"fail", "3"},           {"secret", "0123456789abcdef0123"},
                                 {"postKey", "k0123456789abcdef"}};
    EXPECT_EQ(PostForm(CleanPost(v)), expected);
    v.secret = "short";
    v.postKey = "short";
    // Eleven fields shrink to nine: CleanPost drops the two bad optional values and the post still
    // goes out, where ReadPost would refuse it whole if they were sent.
    EXPECT_EQ(PostForm(CleanPost(v)).size(), 9u) << "a secret or key the service would refuse is left out";
}

TEST(ListQueries, TheClientsFormsAndTheServicesReading) {
    EXPECT_EQ(WorldListForm(), (FormFields{{"table", "useTravona"}, {"limit", "30"}}));
    EXPECT_EQ(MultiplayerListForm(), WorldListForm());
    // A lower-case code is replaced by "Null", not raised to "VN". The service side refuses "vn"
    // outright further down.
    EXPECT_EQ(CountryListForm("vn").back(), (std::pair<std::string, std::string>{"country", "Null"}));

    // A numeric limit outside 1 to 30 is pulled to the nearer end, so "0" asks for one row and
    // "31" for thirty. Text that is no number is refused instead.
    const struct {
        const char* limit;
        int clamped;
    } limits[] = {{"30", 30}, {"0", 1}, {"1", 1}, {"31", 30}, {"2000000000", 30}};
    for (const auto& c : limits) {
        const auto query = ReadListQuery({{"table", "useTravona"}, {"limit", c.limit}}, false);
        ASSERT_TRUE(query) << c.limit;
        EXPECT_EQ(query->limit, c.clamped) << c.limit;
    }
    EXPECT_FALSE(ReadListQuery({{"table", "useTravona"}, {"limit", "x"}}, false));
    EXPECT_FALSE(ReadListQuery({{"table", "other"}, {"limit", "30"}}, false));
    // The second argument says whether the query is for a country list; when true, a missing
    // country is a refusal, not a fall back to the world list.
    EXPECT_FALSE(ReadListQuery({{"table", "useTravona"}, {"limit", "30"}}, true));
    EXPECT_FALSE(ReadListQuery({{"table", "useTravona"}, {"limit", "30"}, {"country", "vn"}}, true));
    const auto country = ReadListQuery({{"table", "useTravona"}, {"limit", "5"}, {"country", "VN"}}, true);
    ASSERT_TRUE(country);
    EXPECT_EQ(country->country, "VN");
}

}  // namespace
}  // namespace lw::protocol
