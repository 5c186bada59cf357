// The one UTF-8 decoder under both policies, and the code-point counting
// and cutting built on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/utf8.h"

namespace lw {
namespace {

// Runs tables of byte strings through the decoder, then through the functions that count, cut and
// erase by code point. The rule that ties them together is that a malformed byte counts as one
// code point of its own, shown as this character. Counting, cutting and erasing must therefore
// split damaged text at the same places as decoding does.
constexpr char32_t R = kReplacementCharacter;

TEST(Utf8, DecodesWellFormedAndRejectsOrReplacesTheRest) {
    const struct {
        const char* label;
        std::string bytes;
        std::size_t strictLength;  // the first sequence under Reject; 0: malformed
        char32_t codePoint;        // when well-formed
        std::u32string replaced;   // the whole text under Replace
    } cases[] = {
        {"ASCII", "A", 1, U'A', U"A"},
        {"two bytes", "\xC3\xA9", 2, 0xE9, U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", 3, 0x20AC, U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600, U"\U0001F600"},
        {"last before the surrogates", "\xED\x9F\xBF", 3, 0xD7FF, U"\uD7FF"},
        {"first after the surrogates", "\xEE\x80\x80", 3, 0xE000, U"\uE000"},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF, U"\U0010FFFF"},
        {"overlong two bytes", "\xC0\xAF", 0, 0, {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0, {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0, 0, {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", 0, 0, {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", 0, 0, {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, {R, R, R, R}},
        {"lead byte past F4", "\xF5\x80\x80\x80", 0, 0, {R, R, R, R}},
        {"truncated at the end", "\xF0\x9F\x98", 0, 0, {R, R, R}},
        {"truncated before ASCII", "\xE2\x82" "A", 0, 0, {R, R, U'A'}},
        {"stray continuation", "\x80" "b", 0, 0, {R, U'b'}},
        {"never UTF-8", "\xFF", 0, 0, {R}},
    };
    // Each row is decoded at its start under both policies and then as a whole text, so the single
    // step and the full loop are held to the same table.
    for (const auto& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(DecodeUtf8At(c.bytes, 0, cp, Utf8Malformed::Reject), c.strictLength) << c.label;
        // After a refusal the content of cp is not checked, so callers should go by the returned
        // length.
        if (c.strictLength != 0) {
            EXPECT_EQ(cp, c.codePoint) << c.label;
        }

        // Replacement moves on by one byte, not by the length the lead byte announced. For E2 82
        // 41 that gives two replacements and then the intact 'A'; skipping three bytes would
        // swallow the letter.
        const std::size_t replacing = DecodeUtf8At(c.bytes, 0, cp, Utf8Malformed::Replace);
        EXPECT_EQ(replacing, c.strictLength == 0 ? 1 : c.strictLength) << c.label;
        EXPECT_EQ(cp, c.strictLength == 0 ? R : c.codePoint) << c.label;

        EXPECT_EQ(DecodeUtf8(c.bytes), c.replaced) << c.label;
        EXPECT_EQ(CountCodePoints(c.bytes), c.replaced.size()) << c.label << ": counting agrees with drawing";
    }
}

// Under Replace a length of 0 means the end of the text, while a bad byte gives 1, so a loop that
// adds the length can tell them apart and stop. Offset 2 is just at the end of "ab" and 7 is well
// past it.
TEST(Utf8, NothingIsDecodedAtOrPastTheEnd) {
    for (Utf8Malformed policy : {Utf8Malformed::Reject, Utf8Malformed::Replace}) {
        char32_t cp = U'x';
        EXPECT_EQ(DecodeUtf8At("", 0, cp, policy), 0u);
        EXPECT_EQ(DecodeUtf8At("ab", 2, cp, policy), 0u);
        EXPECT_EQ(DecodeUtf8At("ab", 7, cp, policy), 0u);
    }
}

TEST(Utf8, CountsAndCutsWholeCodePoints) {
    const struct {
        const char* text;
        std::size_t count;
        // Byte length of the prefix that holds at most two code points: for the emoji row, 1 + 4 =
        // 5.
        std::size_t firstTwoBytes;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 2},
        {"Привет", 6, 4},         // 2-byte Cyrillic
        {"日本語", 3, 6},          // 3-byte CJK
        {"a😀b", 3, 5},           // 4-byte emoji
        {"\xE6\x97", 2, 2},       // a cut-off sequence counts byte by byte
        {"\xFF" "a", 2, 2},       // a byte that never starts UTF-8
        {"\xED\xA0\x80", 3, 2},   // an encoded surrogate is three bad bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountCodePoints(c.text), c.count) << c.text;
        EXPECT_EQ(FirstCodePoints(c.text, 2).size(), c.firstTwoBytes) << c.text;
    }
}

TEST(Utf8, EraseLastTakesOneWholeCodePoint) {
    const struct {
        std::string before, after;
    } cases[] = {
        {"", ""}, {"ab", "a"}, {"Жу", "Ж"}, {"名前", "名"}, {"x😀", "x"}, {"a\xE6\x97", "a\xE6"},
    };
    for (const auto& c : cases) {
        std::string s = c.before;
        // Stepping back over continuation bytes isn't enough: in "a", E6, 97 the last two bytes
        // form no complete sequence, so just 97 goes and E6 stays. An empty string stays empty.
        EraseLastCodePoint(s);
        EXPECT_EQ(s, c.after) << c.before;
    }
}

}  // namespace
}  // namespace lw
