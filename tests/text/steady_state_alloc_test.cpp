// Laying out texts already seen must not touch the heap: this binary counts
// every global operator new while a HUD frame's texts are laid out again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "tests/support/counting_new.h"

namespace lw {
namespace {

// One warm-up pass may allocate; the two passes after it must leave the global count where it was.
// The same strings, styles and layout objects are used throughout, so whatever was cached or grown
// the first time can serve again.
TEST(SteadyStateAllocationTest, SeenTextsLayOutWithoutHeapAllocation) {
    FontLibrary fonts;
    TextSystem text(fonts);
    const FontId latin = fonts.LanguageFont("EN", FontRole::A);
    const FontId arabic = fonts.LanguageFont("SA", FontRole::A);
    const FontId japanese = fonts.LanguageFont("JP", FontRole::B);
    struct Item {
        std::string text;
        TextStyle style;
    };
    std::vector<Item> hud = {
        {"123456", {}}, {"x3", {}}, {"<color=yellow>250</color>", {}}, {"HIGH SCORE", {}},
        {"Double tap to\nuse <color=lime>HOVERBOARD</color>", {}}, {"مرحبا 2024", {}},
        {"タップしてプレイ、日本語のテキスト", {}}, {"Save me!", {}}};
    for (std::size_t i = 0; i < hud.size(); ++i) {
        // The fonts are tied to positions in the list: 5 is the Arabic text and 6 the Japanese
        // one, so reordering the items means changing these indices.
        hud[i].style.font = i == 5 ? arabic : i == 6 ? japanese : latin;
        hud[i].style.pixelSize = 18 + static_cast<int>(i) * 2;
        hud[i].style.boxWidth = 160;
        hud[i].style.hAlign = HAlign::Center;
        hud[i].style.gradient = Gradient{ToColor({255, 255, 255, 255}), ToColor({200, 200, 0, 255})};
    }
    // One layout per item, kept between passes, so its buffers are reused; a fresh one each pass
    // would have to allocate.
    std::vector<TextLayout> layouts(hud.size());
    auto frame = [&] {
        for (std::size_t i = 0; i < hud.size(); ++i) text.Layout(hud[i].text, hud[i].style, layouts[i]);
        (void)text.Measure(hud[3].text, hud[3].style);
    };
    const long cold = lw::test::HeapAllocations();
    frame();  // shapes, rasterises and sizes the buffers
    // Without this check, a counter that never counts would make the zero below pass.
    ASSERT_GT(lw::test::HeapAllocations(), cold) << "the counting operator new is not in use";

    const long before = lw::test::HeapAllocations();
    frame();
    frame();
    EXPECT_EQ(lw::test::HeapAllocations() - before, 0);
    EXPECT_FALSE(layouts[6].quads.empty());
}

// Unlike the test above, the measured strings are new, so a cache of whole strings alone could not
// keep the count at zero.
TEST(SteadyStateAllocationTest, AScoreNewEveryFrameLaysOutWithoutHeapAllocation) {
    FontLibrary fonts;
    TextSystem text(fonts);
    TextStyle style;
    style.font = fonts.LanguageFont("EN", FontRole::A);
    style.pixelSize = 40;
    style.boxWidth = 200;
    style.hAlign = HAlign::Right;
    TextLayout layout;
    char score[16];
    auto frame = [&](int value) {
        // Seven digits and the terminator fit the stack buffer, so formatting adds no std::string
        // to the count.
        std::snprintf(score, sizeof score, "%07d", value);
        text.Layout(score, style, layout);
        (void)text.Measure(score, style);
    };
    // Gives 0000000, 1111111 and so on to 9999999, so each digit has been seen in a
    // seven-character text.
    for (int value = 0; value < 10; ++value) frame(value * 1111111);  // every digit's glyph, and the buffers
    const long before = lw::test::HeapAllocations();
    // Runs through 0001000, 0001007, 0001014 and on, none of which the warm-up laid out.
    for (int value = 1000; value < 3000; value += 7) frame(value);
    EXPECT_EQ(lw::test::HeapAllocations() - before, 0);
    EXPECT_EQ(layout.quads.size(), 7u);
}

}  // namespace
}  // namespace lw
