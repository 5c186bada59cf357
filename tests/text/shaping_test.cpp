// Shaping across the interface's scripts: Arabic joining and right-to-left
// order, glyph coverage through the fallback chains, and font lookup errors.
#include "engine/base/utf8.h"
#include "engine/text/font_face.h"
#include "engine/text/shape_cache.h"
#include "text_fixture.h"

#include <algorithm>
#include <string>

// fontconfig 2.14 loses a block while parsing its own configuration files;
// that leak is not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace lw {
namespace {

class ShapingTest : public TextFixture {};

TEST_F(ShapingTest, ArabicJoinsAndRunsRightToLeft) {
    const TextStyle style = Style("SA");
    const std::u32string letters = U"مرحبا";
    const TextLayout joined = Lay("مرحبا", style);
    ASSERT_EQ(joined.quads.size(), letters.size());

    // In visual (left to right) order the logical indices must fall.
    for (std::size_t i = 1; i < joined.quads.size(); ++i) {
        EXPECT_LT(joined.quads[i].textIndex, joined.quads[i - 1].textIndex) << "quad " << i;
        EXPECT_GT(joined.quads[i].x0, joined.quads[i - 1].x0 - 1e-3f);
    }
    // Every letter of this word joins, so none may keep its isolated form.
    const std::string isolated[] = {"م", "ر", "ح", "ب", "ا"};
    for (const GlyphQuad& q : joined.quads) {
        const TextLayout alone = Lay(isolated[q.textIndex], style);
        ASSERT_EQ(alone.quads.size(), 1u);
        EXPECT_NE(q.glyph, alone.quads[0].glyph) << "letter " << q.textIndex << " kept its isolated form";
    }
}

TEST_F(ShapingTest, RightToLeftWordInsideLeftToRightLineKeepsItsOrder) {
    const TextLayout layout = Lay("A مرحبا B", Style("EN"));
    ASSERT_EQ(layout.quads.size(), 7u);
    EXPECT_EQ(layout.quads.front().textIndex, 0u);
    EXPECT_EQ(layout.quads.back().textIndex, 8u);
    // The Arabic word sits between, reversed: its last letter first.
    EXPECT_EQ(layout.quads[1].textIndex, 6u);
    EXPECT_EQ(layout.quads[5].textIndex, 2u);
}

// Left and right alignment name a line's start and end, so a right-to-left
// paragraph in a wide box mirrors them; centring is the same either way.
TEST_F(ShapingTest, RightToLeftParagraphMirrorsStartAlignment) {
    struct Case {
        const char* text;
        HAlign align;
        bool hugsRight;
    };
    const Case cases[] = {
        {"مرحبا", HAlign::Left, true},  {"مرحبا", HAlign::Right, false},
        {"Hello", HAlign::Left, false}, {"Hello", HAlign::Right, true},
    };
    for (const Case& c : cases) {
        TextStyle style = Style("SA");
        style.boxWidth = 400.0f;
        style.hAlign = c.align;
        const TextLayout layout = Lay(c.text, style);
        ASSERT_FALSE(layout.quads.empty()) << c.text;
        float left = layout.quads.front().x0, right = layout.quads.front().x1;
        for (const GlyphQuad& q : layout.quads) left = std::min(left, q.x0), right = std::max(right, q.x1);
        if (c.hugsRight) {
            EXPECT_GT(left, 200.0f) << c.text;
        } else {
            EXPECT_LT(right, 200.0f) << c.text;
        }
    }
}

struct ScriptCase {
    const char* language;
    const char* text;
};

class ScriptCoverageTest : public TextFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptCoverageTest, FindsAGlyphForEveryChar) {
    for (FontRole role : {FontRole::A, FontRole::B}) {
        const TextLayout layout = Lay(GetParam().text, Style(GetParam().language, 24, role));
        ASSERT_FALSE(layout.quads.empty());
        for (const GlyphQuad& q : layout.quads) {
            EXPECT_NE(q.glyph, 0u) << ".notdef for char " << q.textIndex << " of " << GetParam().text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScriptCoverageTest,
    ::testing::Values(ScriptCase{"JP", "タップしてプレイ、日本語"}, ScriptCase{"KR", "탭하여 플레이 한국어"},
                      ScriptCase{"CN", "点击开始游戏，中文"}, ScriptCase{"VN", "Chạm để chơi Tiếng Việt"},
                      // Decomposed marks must stay on the face of their base letter.
                      ScriptCase{"VN", "Vie\u0323\u0302t"}, ScriptCase{"RU", "Нажмите, чтобы играть"},
                      ScriptCase{"DE", "Größe Übung"}, ScriptCase{"SA", "مرحبا 2024"},
                      ScriptCase{"EN", "Mixed مرحبا 日本 한국 Привет Việt"},
                      ScriptCase{"JP", "Score: مرحبا ABC"}),
    [](const auto& info) { return std::string(info.param.language) + std::to_string(info.index); });

TEST_F(ShapingTest, CjkLanguagesUseTheirOwnFaceOfTheCollection) {
    const struct {
        const char* code;
        int faceIndex;
    } cases[] = {{"JP", 0}, {"KR", 1}, {"CN", 2}};
    for (const auto& c : cases) {
        const FaceId first = fonts->Chain(fonts->LanguageFont(c.code, FontRole::B)).front();
        EXPECT_EQ(fonts->Face(first).index, c.faceIndex) << c.code;
        EXPECT_NE(fonts->Face(first).file.string().find("NotoSansCJK-Regular.ttc"), std::string::npos) << c.code;
    }
    EXPECT_EQ(fonts->LanguageFont("JP", FontRole::B), fonts->LanguageFont("JP", FontRole::B));
    EXPECT_NE(fonts->LanguageFont("JP", FontRole::A), fonts->LanguageFont("JP", FontRole::B));
}

TEST_F(ShapingTest, MissingFontNamesThePackage) {
    const struct {
        const char* family;
        const char* package;
    } cases[] = {{"Noto Sans CJK XX", "fonts-noto-cjk"},
                 {"Noto Sans Nowhere", "fonts-noto-core"},
                 {"No Such Family 42", "install a package"}};
    for (const auto& c : cases) {
        try {
            fonts->LoadFace(c.family);
            ADD_FAILURE() << c.family << " was found";
        } catch (const FontError& e) {
            EXPECT_NE(std::string(e.what()).find(c.package), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.family), std::string::npos) << e.what();
        }
    }
}

TEST_F(ShapingTest, BrokenUtf8DrawsReplacementInsteadOfStopping) {
    const TextLayout layout = Lay("ab\xff\xc3(cd", Style("EN"));
    EXPECT_EQ(layout.quads.size(), 7u);  // a b U+FFFD U+FFFD ( c d
    EXPECT_EQ(layout.quads.back().textIndex, 6u);
}

TEST_F(ShapingTest, ControlCharsDrawNoNotdefBoxes) {
    for (const char* s : {"a\tb", "a\x01" "b", "a\x7f" "b", "a\r\nb"}) {
        const TextLayout layout = Lay(s, Style("EN"));
        ASSERT_EQ(layout.quads.size(), 2u) << s;
        for (const GlyphQuad& q : layout.quads) EXPECT_NE(q.glyph, 0u) << s;
    }
    const TextLayout tab = Lay("a\tb", Style("EN"));
    const TextLayout space = Lay("a b", Style("EN"));
    EXPECT_FLOAT_EQ(tab.quads[1].x0, space.quads[1].x0) << "a tab is as wide as a space";
}

TEST_F(ShapingTest, DigitTextsShapeAsWholeStringsDo) {
    // The cache puts digit texts together from single digits; each must
    // equal what shaping the whole string gives.
    ShapeCache cache;
    for (const char* language : {"EN", "SA", "JP", "VN"}) {
        for (FontRole role : {FontRole::A, FontRole::B}) {
            const FontId font = fonts->LanguageFont(language, role);
            for (int size : {18, 40}) {
                for (const char* digits : {"0", "70", "0000000", "0012345", "9876543210", "1111"}) {
                    const ShapedText whole = Shape(*fonts, font, size, ParseMarkup(DecodeUtf8(digits), false));
                    EXPECT_TRUE(cache.Get(*fonts, digits, font, size, true) == whole)
                        << digits << " in " << language << " at " << size;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lw
