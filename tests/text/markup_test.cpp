// Colour markup: valid, nested, malformed and disabled tags.
#include "engine/text/markup.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kLime{0, 255, 0, 255};
// Green is half strength because full-strength green goes by the name lime; a parser that mixed up
// the two names would fail the cases below.
constexpr Rgba kGreen{0, 128, 0, 255};

// Span ends are exclusive and count code points of the stripped text, not bytes or input
// positions. In "Named", HOVERBOARD is ten letters after the four of "use ", so its span is {4,
// 14}.
struct MarkupCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters
    // and digits.
    const char* name;
    // The views point at string literals, which live for the whole program, so the cases can be
    // copied freely.
    std::u32string_view input;
    bool enabled;
    std::u32string_view text;
    std::vector<ColorSpan> spans;
};

class MarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, StripsTagsAndColoursSpans) {
    const MarkupCase& c = GetParam();
    const MarkedText result = ParseMarkup(c.input, c.enabled);
    EXPECT_EQ(result.text, c.text);
    // Stops the test on a mismatch, since the loop indexes both lists by the expected count.
    ASSERT_EQ(result.spans.size(), c.spans.size());
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
        EXPECT_EQ(result.spans[i].begin, c.spans[i].begin) << "span " << i;
        EXPECT_EQ(result.spans[i].end, c.spans[i].end) << "span " << i;
        EXPECT_EQ(result.spans[i].color, c.spans[i].color) << "span " << i;
    }
}

// Closing an inner tag brings the outer colour back, so "Nested" gives three spans, red, blue,
// red, and none for d. A tag that can't be parsed stays in the text untouched. Eight hex digits
// carry alpha last: 80 is 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    ::testing::Values(
        MarkupCase{"Plain", U"Tap to play", true, U"Tap to play", {}},
        MarkupCase{"Named", U"use <color=lime>HOVERBOARD</color>", true, U"use HOVERBOARD", {{4, 14, kLime}}},
        MarkupCase{"NameIgnoresCase", U"<COLOR=Green>ok</Color>", true, U"ok", {{0, 2, kGreen}}},
        MarkupCase{"Hex6", U"a<color=#FF0000>b</color>c", true, U"abc", {{1, 2, kRed}}},
        MarkupCase{"Hex8", U"<color=#0000ff80>x</color>", true, U"x", {{0, 1, {0, 0, 255, 128}}}},
        MarkupCase{"Nested", U"<color=red>a<color=blue>b</color>c</color>d", true, U"abcd",
                   {{0, 1, kRed}, {1, 2, kBlue}, {2, 3, kRed}}},
        MarkupCase{"NonAsciiInside", U"<color=red>مرحبا</color>", true, U"مرحبا", {{0, 5, kRed}}},
        MarkupCase{"UnclosedRunsToEnd", U"a<color=red>bc", true, U"abc", {{1, 3, kRed}}},
        MarkupCase{"StrayCloseIsLiteral", U"a</color>b", true, U"a</color>b", {}},
        MarkupCase{"UnknownNameIsLiteral", U"<color=purplish>x</color>", true, U"<color=purplish>x</color>", {}},
        MarkupCase{"ShortHexIsLiteral", U"<color=#12345>x", true, U"<color=#12345>x", {}},
        MarkupCase{"BadHexDigitIsLiteral", U"<color=#GG0000>x", true, U"<color=#GG0000>x", {}},
        MarkupCase{"EmptyValueIsLiteral", U"<color=>x", true, U"<color=>x", {}},
        MarkupCase{"NoClosingBracketIsLiteral", U"<color=red x", true, U"<color=red x", {}},
        MarkupCase{"OtherTagsAreLiteral", U"<b>x</b> 1 < 2", true, U"<b>x</b> 1 < 2", {}},
        MarkupCase{"DisabledShowsTags", U"<color=red>Bob</color>", false, U"<color=red>Bob</color>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A lookup ignores case but needs the whole name: "greenish" starts with a known name and must
// still give no value.
TEST(NamedColorTest, KnowsTheNamesTheTextsUse) {
    EXPECT_EQ(NamedColor("green"), kGreen);
    EXPECT_EQ(NamedColor("lime"), kLime);
    EXPECT_EQ(NamedColor("orange"), (Rgba{255, 165, 0, 255}));
    EXPECT_EQ(NamedColor("YELLOW"), (Rgba{255, 255, 0, 255}));
    EXPECT_FALSE(NamedColor("greenish").has_value());
    EXPECT_FALSE(NamedColor("").has_value());
}

}  // namespace
}  // namespace lw
