// Laying out texts already seen must not touch the heap: this binary counts
// every global operator new while a HUD frame's texts are laid out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "tests/support/counting_new.h"

namespace lw {
namespace {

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
        hud[i].style.font = i == 5 ? arabic : i == 6 ? japanese : latin;
        hud[i].style.pixelSize = 18 + static_cast<int>(i) * 2;
        hud[i].style.boxWidth = 160;
        hud[i].style.hAlign = HAlign::Center;
        hud[i].style.gradient = Gradient{ToColor({255, 255, 255, 255}), ToColor({200, 200, 0, 255})};
    }
    std::vector<TextLayout> layouts(hud.size());
    auto frame = [&] {
        for (std::size_t i = 0; i < hud.size(); ++i) text.Layout(hud[i].text, hud[i].style, layouts[i]);
        (void)text.Measure(hud[3].text, hud[3].style);
    };
    const long cold = lw::test::HeapAllocations();
    frame();  // shapes, rasterises and sizes the buffers
    ASSERT_GT(lw::test::HeapAllocations(), cold) << "the counting operator new is not in use";

    const long before = lw::test::HeapAllocations();
    frame();
    frame();
    EXPECT_EQ(lw::test::HeapAllocations() - before, 0);
    EXPECT_FALSE(layouts[6].quads.empty());
}

}  // namespace
}  // namespace lw
