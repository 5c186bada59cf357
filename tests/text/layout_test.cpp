// Layout: wrapping, alignment in the box, markup colours, gradients,
// measuring, the auto-scale helper and repeatable output.
#include "text_fixture.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>

namespace lw {
namespace {

// The tests lay out text through the fixture and check the resulting quads by their bounds, line
// starts and colours, with limits instead of fixed coordinates where font metrics decide. In the
// box, x runs right from 0 and y runs up from 0 at the bottom. Measure and FitPixelSize are
// checked against the same layout rules. Bounds starts inside out so that the first quad sets all
// four sides; for a layout without quads it stays that way and means nothing.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds BoundsOf(const TextLayout& layout) {
    Bounds b;
    for (const GlyphQuad& q : layout.quads) {
        b.minX = std::min(b.minX, q.x0);
        b.minY = std::min(b.minY, q.y0);
        b.maxX = std::max(b.maxX, q.x1);
        b.maxY = std::max(b.maxY, q.y1);
    }
    return b;
}

// The first text index of each line of a left-to-right text: quads come line
// by line, so a line begins wherever the pen jumps back to the left.
std::vector<std::uint32_t> LineStarts(const TextLayout& layout) {
    std::vector<std::uint32_t> starts;
    for (std::size_t i = 0; i < layout.quads.size(); ++i) {
        // Spaces produce no quad, so the index found is that of the first visible character of the
        // line.
        if (i == 0 || layout.quads[i].x0 < layout.quads[i - 1].x0) starts.push_back(layout.quads[i].textIndex);
    }
    return starts;
}

class LayoutTest : public TextFixture {};

TEST_F(LayoutTest, LongEnglishLineWrapsAtSpacesInsideTheBox) {
    const std::string line = "You can be the best! Hurry back and put your skills at test!";
    TextStyle style = Style("EN", 20);
    style.boxWidth = 180;
    const TextLayout layout = Lay(line, style);
    EXPECT_GE(layout.lineCount, 3);
    EXPECT_LE(layout.width, 180.0f);
    const Bounds b = BoundsOf(layout);
    EXPECT_GE(b.minX, 0.0f);
    EXPECT_LE(b.maxX, 180.0f);
    const auto starts = LineStarts(layout);
    // A line that LineStarts overlooked would escape the check below, so the count must agree
    // first.
    ASSERT_EQ(static_cast<int>(starts.size()), layout.lineCount);
    for (std::uint32_t start : starts) {
        if (start > 0) {
            // The text index can be used on the string directly because this text is ASCII without
            // markup, one byte per character.
            EXPECT_EQ(line[start - 1], ' ') << "a line starts inside a word at " << start;
        }
    }
}

TEST_F(LayoutTest, CjkWrapsBetweenCharsButNotBeforeClosingPunctuation) {
    // Text indexes count characters, while these take three bytes each in UTF-8, so the lookup
    // needs a UTF-32 copy.
    const std::u32string chars = U"日本語のテキストは文字の間で折り返します。";
    TextStyle style = Style("JP", 20);
    // 21 characters of about 20 pixels each go about five to a line, which gives the minimum of
    // four lines below.
    style.boxWidth = 100;
    const TextLayout layout = Lay("日本語のテキストは文字の間で折り返します。", style);
    EXPECT_GE(layout.lineCount, 4);
    EXPECT_LE(BoundsOf(layout).maxX, 100.0f);
    for (std::uint32_t start : LineStarts(layout)) EXPECT_NE(chars[start], U'。') << "line starts with 。";
}

TEST_F(LayoutTest, WordWiderThanTheBoxIsCutRatherThanOverflowing) {
    TextStyle style = Style("EN", 20);
    // The word has no space to break at, so the cut must fall between letters.
    style.boxWidth = 60;
    const TextLayout layout = Lay("Supercalifragilistic", style);
    EXPECT_GT(layout.lineCount, 1);
    EXPECT_LE(BoundsOf(layout).maxX, 60.0f);
}

TEST_F(LayoutTest, NewlinesAndLineSpacing) {
    TextStyle style = Style("EN", 20);
    const TextLayout single = Lay("COMPETITOR\n(Need to reset)", style);
    EXPECT_EQ(single.lineCount, 2);
    style.lineSpacing = 2.0f;
    const TextLayout spaced = Lay("COMPETITOR\n(Need to reset)", style);
    EXPECT_EQ(spaced.lineCount, 2);
    // Two lines have one step between them. Doubling the spacing adds that step once more, so the
    // difference is one line height.
    const float lineHeight = spaced.height - single.height;  // one extra line height
    EXPECT_GT(lineHeight, 20.0f);
    EXPECT_LT(lineHeight, 40.0f);
    // Empty text has no lines at all, so its height is 0 and not that of one blank line.
    EXPECT_FLOAT_EQ(Lay("", style).height, 0.0f);
    EXPECT_TRUE(Lay("", style).quads.empty());
}

struct AlignCase {
    HAlign h;
    VAlign v;
};

class AlignmentTest : public TextFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, PlacesTheTextInTheBox) {
    // The slack covers the small gap between a glyph's ink and its advance, since the pen position
    // is what is aligned.
    constexpr float kW = 300, kH = 100, kSlack = 4;
    TextStyle style = Style("EN", 20);
    style.boxWidth = kW;
    style.boxHeight = kH;
    style.hAlign = GetParam().h;
    style.vAlign = GetParam().v;
    const TextLayout layout = Lay("Tap to play", style);
    const Bounds b = BoundsOf(layout);
    switch (GetParam().h) {
        case HAlign::Left: EXPECT_NEAR(b.minX, 0, kSlack); break;
        case HAlign::Center: EXPECT_NEAR((b.minX + b.maxX) / 2, kW / 2, kSlack); break;
        case HAlign::Right: EXPECT_NEAR(b.maxX, kW, kSlack); break;
    }
    // The line box (ascender to descender) is what aligns, not the ink.
    const float inkToLine = layout.height - (b.maxY - b.minY);
    // The tolerance is the part of the line box the ink leaves empty. Since y runs up, Top is
    // compared with kH and Bottom with 0, and the ink must not cross either edge.
    switch (GetParam().v) {
        case VAlign::Top: EXPECT_NEAR(b.maxY, kH, inkToLine); EXPECT_LE(b.maxY, kH); break;
        case VAlign::Middle: EXPECT_NEAR((b.minY + b.maxY) / 2, kH / 2, inkToLine); break;
        case VAlign::Bottom: EXPECT_NEAR(b.minY, 0, inkToLine); EXPECT_GE(b.minY, 0); break;
    }
}

// Five of the nine combinations, which still use each horizontal and each vertical value at least
// once.
INSTANTIATE_TEST_SUITE_P(Boxes, AlignmentTest,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top},
                                           AlignCase{HAlign::Center, VAlign::Middle},
                                           AlignCase{HAlign::Right, VAlign::Bottom},
                                           AlignCase{HAlign::Right, VAlign::Top},
                                           AlignCase{HAlign::Left, VAlign::Bottom}));

TEST_F(LayoutTest, MarkupColoursQuadsUnlessSwitchedOff) {
    TextStyle style = Style("EN", 20);
    style.color = {10, 20, 30, 255};
    const TextLayout marked = Lay("use <color=lime>BOARD</color>", style);
    // Three letters and five letters; the space has no quad. Text indexes count the text without
    // its tags, so B is 4.
    ASSERT_EQ(marked.quads.size(), 8u);
    for (const GlyphQuad& q : marked.quads) {
        const Rgba expected = q.textIndex >= 4 ? Rgba{0, 255, 0, 255} : style.color;
        for (const Rgba& c : q.colors) EXPECT_EQ(c, expected) << "char " << q.textIndex;
    }
    style.markup = false;
    const TextLayout literal = Lay("<color=red>Bob</color>", style);
    // The opening tag has 11 characters, the name 3 and the closing tag 8.
    EXPECT_EQ(literal.quads.size(), 22u) << "every char of the tags is drawn";
    for (const GlyphQuad& q : literal.quads) EXPECT_EQ(q.colors[0], style.color);
}

TEST_F(LayoutTest, GradientRunsFromBottomToTopOfTheLine) {
    TextStyle style = Style("EN", 40);
    style.gradient = Gradient{{1, 1, 1, 1}, {0, 0, 0, 1}};
    const TextLayout layout = Lay("Hi <color=red>x</color>", style);
    ASSERT_EQ(layout.quads.size(), 3u);
    const GlyphQuad& h = layout.quads[0];
    // Vertices 0 and 1 are the lower pair, 2 and 3 the upper. The gradient spans the line and not
    // the glyph, so the test compares the two ends and does not expect pure white or black.
    EXPECT_GT(h.colors[3].r, h.colors[0].r) << "top vertices are nearer the top colour";
    EXPECT_EQ(h.colors[0], h.colors[1]);
    EXPECT_EQ(h.colors[2], h.colors[3]);
    EXPECT_EQ(layout.quads[2].colors[3], (Rgba{255, 0, 0, 255})) << "markup colour wins over the gradient";
}

TEST_F(LayoutTest, MeasureMatchesLayoutWithoutTouchingTheAtlas) {
    TextStyle style = Style("RU", 23);
    style.boxWidth = 150;
    const std::string s = "Нажмите, чтобы играть снова и снова";
    // Taken before the first layout on purpose: Lay may add glyphs and raise the version itself,
    // which would hide a change made by Measure.
    const std::uint64_t version = text->Atlas().Version();
    const TextSize measured = text->Measure(s, style);
    EXPECT_EQ(text->Atlas().Version(), version);
    const TextLayout layout = Lay(s, style);
    EXPECT_FLOAT_EQ(measured.width, layout.width);
    EXPECT_FLOAT_EQ(measured.height, layout.height);
    EXPECT_EQ(measured.lineCount, layout.lineCount);
}

TEST_F(LayoutTest, SameInputGivesTheSameQuadsInAFreshSystem) {
    TextStyle style = Style("VN", 22);
    style.boxWidth = 200;
    style.hAlign = HAlign::Center;
    const std::string s = "Chạm để chơi. <color=orange>Tiếng Việt</color> مرحبا 日本";
    const TextLayout first = Lay(s, style);
    // The second pass finds its glyphs in the atlas already, and the fresh system below starts
    // with an empty one. Neither may influence the result.
    const TextLayout cached = Lay(s, style);

    FontLibrary otherFonts;
    TextSystem other(otherFonts);
    TextStyle otherStyle = style;
    // The font in the copied style came from the fixture's library, so the other system looks up
    // its own.
    otherStyle.font = otherFonts.LanguageFont("VN", FontRole::B);
    TextLayout fresh;
    other.Layout(s, otherStyle, fresh);

    // The cast gives both pointers the same type, which the braced list needs to deduce its
    // element type.
    for (const TextLayout* again : {&cached, static_cast<const TextLayout*>(&fresh)}) {
        ASSERT_EQ(first.quads.size(), again->quads.size());
        for (std::size_t i = 0; i < first.quads.size(); ++i) {
            const GlyphQuad &a = first.quads[i], &b = again->quads[i];
            EXPECT_EQ(std::tie(a.x0, a.y0, a.x1, a.y1, a.glyph, a.textIndex),
                      std::tie(b.x0, b.y0, b.x1, b.y1, b.glyph, b.textIndex)) << "quad " << i;
            EXPECT_EQ(a.colors, b.colors) << "quad " << i;
        }
    }
}

TEST_F(LayoutTest, FitPixelSizeFindsTheLargestSizeThatFits) {
    TextStyle style = Style("EN", 40);
    style.boxWidth = 120;
    style.boxHeight = 30;
    // Without wrapping the text is one line, so its width grows with the size and decides what
    // fits.
    style.wordWrap = false;
    const std::string s = "FIND OPPONENTS";
    const int size = text->FitPixelSize(s, style);
    EXPECT_LT(size, 40);
    TextStyle at = style;
    at.pixelSize = size;
    EXPECT_LE(text->Measure(s, at).width, 120.0f);
    at.pixelSize = size + 1;
    EXPECT_GT(text->Measure(s, at).width, 120.0f) << "one size up must no longer fit";

    style.boxWidth = 1000;
    style.boxHeight = 1000;
    EXPECT_EQ(text->FitPixelSize(s, style), 40) << "a text that fits keeps its size";
    style.boxWidth = 2;
    // The minimum is returned even though the text does not fit at that size, so a caller cannot
    // take the result as proof of a fit.
    EXPECT_EQ(text->FitPixelSize(s, style, 6), 6) << "nothing fits: the minimum";
}

TEST_F(LayoutTest, FitPixelSizeWithWrapDoesNotAcceptCutWords) {
    TextStyle style = Style("EN", 40);
    style.boxWidth = 100;
    style.boxHeight = 200;
    const int size = text->FitPixelSize("Supercalifragilistic", style);
    TextStyle at = style;
    at.pixelSize = size;
    // At size 40 the word could be cut into several lines and still fit the box height. A single
    // line shows that the size was reduced until the word fits whole.
    EXPECT_EQ(text->Measure("Supercalifragilistic", at).lineCount, 1);
}

}  // namespace
}  // namespace lw
