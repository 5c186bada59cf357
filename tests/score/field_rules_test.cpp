// Field checks, form decoding and the secret digest: the cases a hostile or
// broken client could send.
#include <gtest/gtest.h>

#include "server/score/field_rules.h"
#include "server/score/form.h"
#include "server/score/sha256.h"

namespace lw::score {
namespace {

// The upper bound is that of a signed number, 2^31 - 1, although the result is unsigned.
// 99999999999 would wrap to 1215752191 in 32 bits, which is within the bound, so a parser that
// checks only after overflowing would let it through. Leading zeros are accepted and still read as
// decimal.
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

// There are three outcomes: unwanted characters are dropped, a name with nothing left becomes
// "Null", and malformed UTF-8 is refused as a whole rather than repaired. The cut at 32 counts
// code points, so the long three-byte name keeps 96 of its 99 bytes. "\x7f" and "C" are separate
// literals because a hex escape would otherwise take the C as another digit.
TEST(CleanName, StripsListBreakersAndCutsByCodePoints) {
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
        {[] { std::string s; for (int i = 0; i < 33; ++i) s += "\xe4\xb8\xad"; return s; }(),
         [] { std::string s; for (int i = 0; i < 32; ++i) s += "\xe4\xb8\xad"; return s; }()},
        {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd"},
        {"bad\xff", std::nullopt},
        {"\xc0\xaf", std::nullopt},        // overlong "/"
        {"\xed\xa0\x80", std::nullopt},    // surrogate
        {"\xe4\xb8", std::nullopt},        // cut sequence
    };
    for (const auto& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << "name \"" << c.in << "\"";
}

// Lengths are tried on both sides of the id's limit, 64 and 65. "Null" is refused as an id, yet
// accepted as a country and as an avatar, in exactly that spelling.
TEST(FieldChecks, IdCountryAvatarAndSecret) {
    EXPECT_TRUE(IsValidIdUser("a"));
    EXPECT_TRUE(IsValidIdUser(std::string(64, 'x')));
    EXPECT_FALSE(IsValidIdUser(""));
    EXPECT_FALSE(IsValidIdUser(std::string(65, 'x')));
    EXPECT_FALSE(IsValidIdUser("a b"));
    EXPECT_FALSE(IsValidIdUser("a\nb"));
    EXPECT_FALSE(IsValidIdUser("Null"));

    for (const char* ok : {"VN", "CN", "Null"}) EXPECT_TRUE(IsValidCountry(ok)) << ok;
    for (const char* bad : {"vn", "V", "VNM", "", "NULL", "null", "V1"}) EXPECT_FALSE(IsValidCountry(bad)) << bad;

    for (const char* ok : {"Null", "http://a.example/p.png", "https://cdn.example:8443/a/b.jpg?x=1&y=%20"}) {
        EXPECT_TRUE(IsValidAvatar(ok)) << ok;
    }
    // Besides other schemes and a missing host, this covers characters that a URL must not carry
    // here: semicolon, space, newline, quotes and a user name with password before the host.
    for (const char* bad : {"null", "", "ftp://a/b", "file:///etc/passwd", "javascript:alert(1)", "http://",
                            "http:///p", "http://a/b;c", "http://a/b c", "http://user:pw@a/b", "http://a/\n",
                            "https://a/\"x\""}) {
        EXPECT_FALSE(IsValidAvatar(bad)) << bad;
    }
    // Well formed, but 609 characters long, so only its length can make it fail.
    EXPECT_FALSE(IsValidAvatar("http://a/" + std::string(600, 'x')));

    EXPECT_TRUE(IsValidSecret(std::string(48, 'Z')));
    EXPECT_FALSE(IsValidSecret(std::string(15, 'Z')));
    EXPECT_FALSE(IsValidSecret(std::string(129, 'Z')));
    // At 21 characters this is longer than the refused 15 and shorter than the accepted 48, so the
    // case turns on the trailing space.
    EXPECT_FALSE(IsValidSecret(std::string(20, 'Z') + " "));
}

// A form that passes as it stands, without a secret. Tests change one field at a time, so a
// refusal has a single cause.
Form ValidPost() {
    return {{"table", "useTravona"}, {"idUser", "dev1"}, {"name", "Bob"}, {"avatar", "Null"}, {"score", "120"},
            {"country", "VN"},       {"win", "1"},        {"lose", "0"},   {"fail", "2"}};
}

TEST(ReadPost, TakesTheFieldsAndKeepsOnlyTheSecretsDigest) {
    Form form = ValidPost();
    form["secret"] = std::string(48, 'k');
    const auto post = ReadPost(form, {});
    ASSERT_TRUE(post);
    EXPECT_EQ(post->idUser, "dev1");
    EXPECT_EQ(post->score, 120u);
    EXPECT_EQ(post->fail, 2u);
    EXPECT_EQ(post->secretHash, Sha256Hex(std::string(48, 'k')));
    // A post without a secret is still accepted; its empty hash tells it apart from one that sent
    // a secret.
    EXPECT_TRUE(ReadPost(ValidPost(), {})->secretHash.empty());
}

TEST(ReadPost, RefusesAnyBadOrMissingField) {
    // The first limit is for the score and the second for the win, lose and fail counts: 1001 and
    // 6 are each one too many.
    const FieldLimits limits{1000, 5};
    const struct {
        const char* field;
        const char* value;  // nullptr removes the field
    } cases[] = {
        {"table", "users"}, {"table", nullptr},  {"idUser", ""},       {"idUser", nullptr}, {"name", nullptr},
        {"name", "\xff"},   {"avatar", "x"},     {"score", "1001"},    {"score", "-5"},     {"score", ""},
        {"country", "xx"},  {"win", "6"},        {"lose", "1;"},       {"fail", "abc"},     {"secret", "short"},
    };
    for (const auto& c : cases) {
        Form form = ValidPost();
        if (c.value) {
            form[c.field] = c.value;
        } else {
            form.erase(c.field);
        }
        EXPECT_FALSE(ReadPost(form, limits)) << c.field << " = " << (c.value ? c.value : "(missing)");
    }
    // The unchanged form passes under the same limits, which shows that the refusals above come
    // from the changed field.
    EXPECT_TRUE(ReadPost(ValidPost(), limits));
}

// A number outside 1 to 30 is moved to the nearer end, 0 to 1 and 31 to 30, while text that is no
// number refuses the query. A world list needs no country, but a country list is refused without a
// valid one.
TEST(ReadListQuery, ClampsTheLimitAndNeedsTheCountryForCountryLists) {
    const struct {
        const char* limit;
        int clamped;
    } limits[] = {{"30", 30}, {"0", 1}, {"1", 1}, {"31", 30}, {"2000000000", 30}};
    for (const auto& c : limits) {
        const auto query = ReadListQuery({{"table", "useTravona"}, {"limit", c.limit}}, ListKind::World);
        ASSERT_TRUE(query) << c.limit;
        EXPECT_EQ(query->limit, c.clamped) << c.limit;
    }
    EXPECT_FALSE(ReadListQuery({{"table", "useTravona"}, {"limit", "x"}}, ListKind::World));
    EXPECT_FALSE(ReadListQuery({{"table", "other"}, {"limit", "30"}}, ListKind::World));
    EXPECT_FALSE(ReadListQuery({{"table", "useTravona"}, {"limit", "30"}}, ListKind::Country));
    EXPECT_FALSE(ReadListQuery({{"table", "useTravona"}, {"limit", "30"}, {"country", "vn"}}, ListKind::Country));
    const auto country = ReadListQuery({{"table", "useTravona"}, {"limit", "5"}, {"country", "VN"}}, ListKind::Country);
    ASSERT_TRUE(country);
    EXPECT_EQ(country->country, "VN");
}

// Pairs are split at "&" and "=" before the escapes are decoded, so "%26k=%3D" gives the key "&k"
// with the value "=". A field with no "=" is kept with an empty value. A repeated key or a broken
// escape refuses the whole form.
TEST(ParseForm, DecodesEscapesAndRefusesAmbiguity) {
    const auto form = ParseForm("a=1&name=Al%3Bice+B&empty=&flag&%26k=%3D");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->at("a"), "1");
    EXPECT_EQ(form->at("name"), "Al;ice B");
    EXPECT_EQ(form->at("empty"), "");
    EXPECT_EQ(form->at("flag"), "");
    EXPECT_EQ(form->at("&k"), "=");
    for (const char* bad : {"a=1&a=2", "a=%4", "a=%zz", "a=%"}) EXPECT_FALSE(ParseForm(bad)) << bad;
}

// The lengths sit around the 64-byte block. Padding adds at least 9 bytes, one marker and an
// 8-byte length: 55 bytes just fill one block, 56 spill into a second, and 64 need a further block
// for the padding alone. The million letters run through 15625 full blocks before the padding.
TEST(Sha256, MatchesTheStandardVectors) {
    const struct {
        std::string in;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.in), c.digest) << "input of " << c.in.size() << " bytes";
}

}  // namespace
}  // namespace lw::score
