// One table of hostile post values, run through both ends: the game's
// clean-up, its form encoding and the service's decoding and checks must
// always agree, and the raw value sent by another client must be refused or
// read exactly as the game would have cleaned it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/http/form_encoding.h"
#include "protocol/score_post.h"
#include "server/score/form.h"

namespace lw::protocol {
namespace {

// Puts one hostile value at a time into an otherwise good post and runs it down two paths. The raw
// path places the text straight into the form fields and gives them to ReadPost. The game's path
// sets the value in PostValues, cleans it, encodes it, decodes it with the service's ParseForm and
// reads it; this must succeed and return the cleaned values. If the raw path is accepted as well,
// its field must equal the cleaned one.
struct Hostile {
    const char* what;
    // Has to be one of the names Set compares with; with another name Set would change nothing,
    // and the game's path would test the plain baseline.
    std::string_view field;
    std::string text;                   // the value as a hostile client sends it
    std::optional<std::int64_t> count;  // numeric fields: the game's own value, if it can hold one
};

// These values must pass the service's checks, or raw cases would be refused for a reason other
// than their own value. They are given by position, so they depend on the member order of
// PostValues.
PostValues Baseline() {
    return {"DEV-0001", "Ann", "Null", "VN", 120, 1, 0, 2, std::string(24, 'k'), "f3c1d2e4a5b60718293a4b5c6d7e8f90"};
}

void Set(PostValues& values, const Hostile& c) {
    if (c.field == field::idUser) values.idUser = c.text;
    if (c.field == field::name) values.name = c.text;
    if (c.field == field::avatar) values.avatar = c.text;
    if (c.field == field::country) values.country = c.text;
    if (c.field == field::secret) values.secret = c.text;
    if (c.field == field::postKey) values.postKey = c.text;
    // The dereference needs a count; the test leaves numeric rows without one before it calls Set.
    if (c.field == field::score) values.score = *c.count;
    if (c.field == field::win) values.win = *c.count;
    if (c.field == field::lose) values.lose = *c.count;
    if (c.field == field::fail) values.fail = *c.count;
}

// Going through PostForm compares the values as they are sent, numbers included, so one function
// serves every field. An unknown name gives "", just like an empty value.
std::string Get(const PostValues& values, std::string_view name) {
    for (const auto& [key, value] : PostForm(values)) {
        if (key == name) return value;
    }
    return "";
}

std::string Repeat(const char* text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Text rows leave count empty because Set uses their text. Numeric rows either give the same
// number twice, as text and as count, or leave count empty for forms such as "+7" or "0x10".
// Limits are tried from both sides: 100000000 and 100000001 for the score, 100 and 101 for win.
const Hostile kCases[] = {
    {"plain name", field::name, "Bob", {}},
    {"list separator", field::name, "Bo;b", {}},
    {"line breaks", field::name, "a\nb\r\nc", {}},
    {"a forged second list line", field::name, "x;Null;99999999\nEve", {}},
    {"NUL and escape", field::name, std::string("a\0b\x1b[2J", 8), {}},
    {"C1 and separators", field::name, "a\xc2\x85" "b\xe2\x80\xa8" "c\xe2\x80\xa9", {}},
    {"only separators", field::name, ";;\n", {}},
    {"empty", field::name, "", {}},
    {"form injection", field::name, "x&score=99999999&win=100", {}},
    {"percent text", field::name, "%41%zz+", {}},
    {"malformed UTF-8", field::name, "bad\xff" "utf8", {}},
    {"overlong", field::name, "\xc0\xaf", {}},
    {"surrogate", field::name, "a\xed\xa0\x80", {}},
    {"cut sequence", field::name, "a\xe4\xb8", {}},
    {"too long, multi-byte", field::name, Repeat("\xe4\xb8\xad", 40), {}},
    {"too long", field::name, std::string(5000, 'n'), {}},
    {"the sentinel", field::name, "Null", {}},

    {"plain avatar", field::avatar, "https://a.example/p.png", {}},
    {"@ in the path", field::avatar, "https://a.example/p@2x.png", {}},
    {"@ in the query", field::avatar, "http://a.example/p?who=@ann", {}},
    {"credentials", field::avatar, "http://user:pw@a.example/p.png", {}},
    {"host behind @", field::avatar, "http://bank.example@evil.example/p.png", {}},
    {"no host", field::avatar, "http:///p.png", {}},
    {"port without host", field::avatar, "http://:8080/p.png", {}},
    {"other scheme", field::avatar, "file:///etc/passwd", {}},
    {"script", field::avatar, "javascript:alert(1)", {}},
    {"upper-case scheme", field::avatar, "HTTP://a.example/p.png", {}},
    {"list separator in address", field::avatar, "http://a.example/p;x", {}},
    {"space in address", field::avatar, "http://a.example/p q", {}},
    {"line break in address", field::avatar, "http://a.example/p\n", {}},
    {"backslash", field::avatar, "http://a.example\\@evil.example/", {}},
    {"lower-case sentinel", field::avatar, "null", {}},
    {"too long address", field::avatar, "http://a.example/" + std::string(600, 'x'), {}},

    {"lower-case country", field::country, "vn", {}},
    {"three letters", field::country, "VNM", {}},
    {"empty country", field::country, "", {}},
    {"injected country", field::country, "VN;", {}},

    {"id with space", field::idUser, "a b", {}},
    {"id sentinel", field::idUser, "Null", {}},
    {"empty id", field::idUser, "", {}},
    {"long id", field::idUser, std::string(65, 'i'), {}},
    {"non-ASCII id", field::idUser, "\xc3\xa9t\xc3\xa9", {}},

    {"short secret", field::secret, "short", {}},
    {"secret with space", field::secret, std::string(20, 's') + " x", {}},
    {"long secret", field::secret, std::string(129, 's'), {}},

    {"short key", field::postKey, "1234", {}},
    {"key with separator", field::postKey, "0123456789abcdef;", {}},
    {"key with space", field::postKey, "0123456789 abcdef", {}},
    {"long key", field::postKey, std::string(65, 'k'), {}},

    {"negative score", field::score, "-5", -5},
    {"score above the ceiling", field::score, "100000001", 100'000'001},
    {"score beyond 32 bits", field::score, "3000000000", 3'000'000'000},
    {"score at the ceiling", field::score, "100000000", 100'000'000},
    {"score with sign", field::score, "+7", {}},
    {"score with exponent", field::score, "1e3", {}},
    {"score with space", field::score, " 7", {}},
    {"hex score", field::score, "0x10", {}},
    {"empty score", field::score, "", {}},
    {"increment above the cap", field::win, "101", 101},
    {"negative increment", field::lose, "-1", -1},
    {"huge increment", field::fail, "99999999999", 99'999'999'999},
    {"increment at the cap", field::win, "100", 100},
};

// Tells a numeric row without a count from an ordinary text row. A numeric field added to Set must
// be added here too, or such a row would reach the dereference of an empty count.
bool IsNumber(std::string_view name) {
    return name == field::score || name == field::win || name == field::lose || name == field::fail;
}

TEST(HostilePost, TheGamesPostIsAlwaysAcceptedAndAnyOtherIsRefusedOrReadTheSame) {
    for (const Hostile& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " (" + std::string(c.field) + ")");
        const FormFields baseline = PostForm(Baseline());
        // Built anew for each row, so one row's raw value cannot carry over into the next.
        Form raw(baseline.begin(), baseline.end());
        raw[std::string(c.field)] = c.text;
        const auto rawRead = ReadPost(raw, {});
        // "+7" stands for a number the game can hold, but the game would send it as 7, so the
        // service must refuse the signed form. There is no integer to put through the game's path,
        // and the row ends here.
        if (IsNumber(c.field) && !c.count) {
            EXPECT_FALSE(rawRead) << "text the game's integers cannot produce";
            continue;
        }

        PostValues values = Baseline();
        Set(values, c);
        // The table does not say what the cleaned value should be; the checks below only require
        // the service to accept it and keep it. Cleaning rules and service checks therefore have
        // to change together.
        const PostValues clean = CleanPost(values);
        // When cleaning leaves no valid id there is no game post to compare with, so the raw post
        // has to be refused.
        if (!IsValidIdUser(clean.idUser)) {
            EXPECT_FALSE(rawRead) << "the game sends nothing without an id the service keys on";
            continue;
        }
        // The game's post, through the real encoding and decoding.
        const auto decoded = score::ParseForm(EncodeForm(PostForm(clean)));
        ASSERT_TRUE(decoded);
        const auto read = ReadPost(*decoded, {});
        ASSERT_TRUE(read) << "the service refuses what the game sends";
        // Compares the whole post, so a name such as "x&score=99999999&win=100" that spilled into
        // other fields during encoding or decoding would show up in the score or win.
        EXPECT_EQ(*read, clean);
        // The raw value from another client is refused or read as the game cleans it.
        if (rawRead) {
            // Only the altered field is compared, as the rest of the raw form is the baseline. A
            // refusal is acceptable, but a value read differently from the game's cleaned one is
            // not.
            EXPECT_EQ(Get(*rawRead, c.field), Get(clean, c.field));
        }
    }
}

}  // namespace
}  // namespace lw::protocol
