// The draw list: order, alpha down the tree, pixel sizes, fills and clips.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace lw::ui {
namespace {

// A small widget tree is turned into a flat list of quads and texts in viewport pixels, and the
// tests inspect the entries by position. What a widget inherits, such as alpha and clipping, is
// already worked into its entries. BuildDrawList is called without a separate Layout call, and
// std::get throws if an entry is of the other kind, so reading an entry also checks its type.
TEST(DrawList, ItemsComeInDrawOrderWithAlphaMultipliedDown) {
    Ui ui;
    ui.SetViewport({100, 0, 600, 1000});
    Widget& dialog = ui.Root().Add<Widget>("dialog");
    dialog.alpha = 0.5f;
    Image& back = dialog.Add<Image>("back");
    back.sprite = "panel";
    back.color = {1, 0, 0, 0.8f};
    back.fillMethod = FillMethod::Radial;
    back.fillAmount = 1.7f;
    Text& title = dialog.Add<Text>("title");
    title.content = "<color=#ffcc00>Go</color>";
    title.style.rich = true;
    title.style.fontSize = 32;
    title.gradient = Gradient{{1, 1, 1, 1}, {0, 0, 1, 1}};
    ui.Root().Add<Image>("invisible").alpha = 0.0f;

    const DrawList list = ui.BuildDrawList();
    ASSERT_EQ(list.size(), 2u) << "a fully transparent widget draws nothing";
    const auto& quad = std::get<DrawQuad>(list[0]);
    EXPECT_EQ(quad.sprite, "panel");
    // The dialog's 0.5 times the image colour's 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(quad.color.a, 0.4f);
    EXPECT_EQ(quad.fillAmount, 1.0f) << "fill is clamped to 0..1";
    // The viewport starts at x 100 in the window, yet the clip starts at 0.
    EXPECT_EQ(quad.clip, (Rect{0, 0, 600, 1000})) << "relative to the viewport";
    const auto& text = std::get<DrawText>(list[1]);
    EXPECT_TRUE(text.rich);
    EXPECT_EQ(text.text, "<color=#ffcc00>Go</color>") << "markup is passed through";
    EXPECT_FLOAT_EQ(text.pixelSize, 40.0f) << "32 reference units at 1000 / 800";
    ASSERT_TRUE(text.gradient.has_value());
    // The gradient's end colours take the inherited alpha too: 1 * 0.5.
    EXPECT_FLOAT_EQ(text.gradient->bottom.a, 0.5f);
}

TEST(DrawList, ScrollListsClipTheirRows) {
    Ui ui;
    ScrollList& list = ui.Root().Add<ScrollList>("list");
    list.anchorMin = list.anchorMax = Vec2(0.0f);
    list.position = {240, 400};
    list.size = {200, 200};
    list.contentSize = 600;
    Image& row = list.Add<Image>("row");
    row.anchorMin = {0, 1};
    row.anchorMax = {1, 1};
    row.size = {0, 50};
    const DrawList items = ui.BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    // The clip is the list's own rectangle, 200x200 centred on (240, 400), and not the 50 tall
    // row's. The list adds no entry for itself, hence the single item.
    EXPECT_EQ(std::get<DrawQuad>(items[0]).clip, (Rect{140, 300, 200, 200}));
}

TEST(DrawList, PreserveAspectFitsTheSpriteInsideItsRect) {
    Ui ui;
    Image& icon = ui.Root().Add<Image>("icon");
    icon.size = {200, 100};
    icon.preserveAspect = true;
    icon.spriteAspect = 1.0f;
    const DrawList items = ui.BuildDrawList();
    // A square sprite in a 200x100 box is limited by the height, so it becomes 100x100 and stays
    // centred: x runs from 240 - 50 = 190 to 290.
    EXPECT_EQ(std::get<DrawQuad>(items[0]).rect, (Rect{190, 350, 100, 100}));
}

TEST(DrawList, ButtonsTintWhenPressedOrDisabled) {
    Ui ui;
    Button& b = ui.Root().Add<Button>("b");
    b.interactable = false;
    const DrawList items = ui.BuildDrawList();
    EXPECT_EQ(std::get<DrawQuad>(items[0]).color, b.disabledTint);
}

TEST(DrawList, SliderDrawsBarFillAndHandleAtItsValue) {
    Ui ui;
    Slider& s = ui.Root().Add<Slider>("s");
    s.size = {200, 20};  // 140..340
    s.fillSprite = "fill";
    s.handleSprite = "knob";
    s.SetValue(0.25f);
    const DrawList items = ui.BuildDrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<DrawQuad>(items[1]).fillAmount, 0.25f);
    // The handle is centred on the value's point along the bar: 140 + 0.25 * 200 = 190, so a 20
    // wide handle starts at 180. The entries come as bar, fill, handle, which puts the handle on
    // top.
    EXPECT_EQ(std::get<DrawQuad>(items[2]).rect, (Rect{180, 390, 20, 20}));
}

}  // namespace
}  // namespace lw::ui
