// Touch routing: clicks on release inside, the top-most taker, inactive and
// uninteractable widgets, blockers, the driver's click, sliders and lists.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace lw::ui {
namespace {

using Routing = UiFixture;

// Each path is press, moves, release, in reference units; the button spans
// 190..290 x 375..425.
TEST_F(Routing, AClickNeedsPressAndReleaseInside) {
    // The last two rows set the rule apart from simpler ones: a release inside is not enough if
    // the press began elsewhere, and leaving the button does not cancel the press as long as the
    // finger is back inside at the release.
    const struct {
        const char* label;
        std::vector<Vec2> path;
        int clicks;
    } cases[] = {
        {"TapInside", {{240, 400}, {240, 400}}, 1},
        {"SlideWithinTheButton", {{200, 380}, {280, 420}}, 1},
        {"PressInsideReleaseOutside", {{240, 400}, {240, 500}}, 0},
        {"PressOutsideReleaseInside", {{240, 500}, {240, 400}}, 0},
        {"OutAndBackIn", {{240, 400}, {400, 400}, {240, 400}}, 1},
    };
    int clicks = 0;
    Button& b = AddButton("b", {240, 400}, {100, 50}, &clicks);
    for (const auto& c : cases) {
        clicks = 0;
        Down(c.path.front());
        // The moves include the final point, so the finger has already arrived there before the
        // release; the check below shows that arriving alone does not click.
        for (std::size_t i = 1; i < c.path.size(); ++i) MoveTo(c.path[i]);
        EXPECT_EQ(clicks, 0) << c.label << ": nothing before the release";
        Up(c.path.back());
        EXPECT_EQ(clicks, c.clicks) << c.label;
        EXPECT_FALSE(b.IsPressed()) << c.label;
        Frame();
    }
}

TEST_F(Routing, TheTopMostTakerGetsTheTouch) {
    int below = 0, above = 0, nested = 0;
    // A zero-sized parent in the bottom-left corner leaves its child's coordinates equal to
    // reference units. It also shows that a plain parent does not clip touches, since the nested
    // button lies far outside it.
    Widget& first = ui.Root().Add<Widget>("first");
    first.anchorMin = first.anchorMax = Vec2(0.0f);
    first.size = Vec2(0.0f);
    AddButton("nested", {240, 400}, {100, 100}, &nested, &first);
    AddButton("below", {240, 400}, {100, 100}, &below);
    Button& top = AddButton("above", {240, 400}, {60, 60}, &above);

    Tap({240, 400});
    EXPECT_EQ(above, 1);
    // Neither counter can go down, so a sum of zero means both are zero.
    EXPECT_EQ(below + nested, 0);
    // The top button spans 210..270 and the two larger ones 190..290, so x 200 misses the first
    // and hits both others.
    Tap({200, 400});  // outside the small top button
    EXPECT_EQ(below, 1) << "a later sibling draws over an earlier sibling's children";
    EXPECT_EQ(nested, 0);

    top.active = false;
    Tap({240, 400});
    EXPECT_EQ(below, 2) << "an inactive widget is not there";
    top.active = true;
    top.interactable = false;
    Tap({240, 400});
    EXPECT_EQ(below, 3) << "an uninteractable button lets the touch through";
    EXPECT_EQ(above, 1);
}

TEST_F(Routing, AnUninteractableParentDisablesItsButtons) {
    int clicks = 0;
    Widget& page = ui.Root().Add<Widget>("page");
    page.anchorMin = page.anchorMax = Vec2(0.0f);
    page.size = Vec2(0.0f);
    AddButton("inner", {240, 400}, {100, 100}, &clicks, &page);
    // The button's own flag stays true, so the refusal comes from the parent, and the list of
    // clickable names has to apply the same rule as routing does.
    page.interactable = false;
    Tap({240, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui.ClickableNames().empty());
}

TEST_F(Routing, ABlockerSwallowsTouchesAndMarksThemOverUi) {
    int clicks = 0;
    AddButton("behind", {240, 400}, {100, 100}, &clicks);
    Widget& backdrop = ui.Root().Add<Image>("backdrop");
    // Anchors at opposite corners with zero size make the image cover its whole parent, and being
    // added after the button puts it on top.
    backdrop.anchorMin = Vec2(0.0f);
    backdrop.anchorMax = Vec2(1.0f);
    backdrop.size = Vec2(0.0f);
    backdrop.blocksTouches = true;

    Down({240, 400});
    EXPECT_TRUE(ui.IsTouchOverUi(0));
    Up({240, 400});
    EXPECT_EQ(clicks, 0);

    backdrop.active = false;
    // A different touch id keeps this press apart from touch 0 above. The point also lies outside
    // the button, which is active again to touches once the backdrop is gone.
    Down({20, 20}, 1);
    EXPECT_FALSE(ui.IsTouchOverUi(1)) << "nothing there: the game may read it as a swipe";
    Up({20, 20}, 1);
}

TEST_F(Routing, ATouchThatBeganOnAButtonStaysOverUiUntilReleased) {
    int clicks = 0;
    AddButton("b", {240, 100}, {100, 100}, &clicks);
    Down({240, 100});
    MoveTo({240, 600});
    // The finger is now 450 units above the button's top edge at 150, so the answer comes from
    // where the touch began and not from where it is.
    EXPECT_TRUE(ui.IsTouchOverUi(0)) << "a swipe starting on a button is not the game's";
    Up({240, 600});
    Frame();
    EXPECT_FALSE(ui.IsTouchOverUi(0));
}

TEST_F(Routing, HidingOrDestroyingAHeldButtonCancelsItsClick) {
    int clicks = 0;
    Button& hidden = AddButton("hidden", {100, 100}, {80, 80}, &clicks);
    Down({100, 100});
    hidden.active = false;
    // This frame runs while the button is hidden, and that is when the held press is dropped.
    // Without it the button would be hidden and shown again with no frame in between.
    Frame();
    hidden.active = true;
    EXPECT_FALSE(hidden.IsPressed()) << "it must not come back looking pressed";
    Up({100, 100});
    EXPECT_EQ(clicks, 0);

    Button& doomed = AddButton("doomed", {300, 300}, {80, 80}, &clicks);
    Down({300, 300});
    // The parent owns its children, so this destroys the button and leaves the reference dangling;
    // from here on only the click counter may be read.
    ui.Root().RemoveChild(doomed);
    Up({300, 300});  // under ASan a stale owner would be a use after free
    EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, AClickCallbackMayDestroyItsOwnButton) {
    int clicks = 0;
    Button& b = AddButton("close", {240, 400}, {100, 100}, &clicks);
    b.onClick = [&] {
        // The counter goes first because removing the button destroys the object that holds this
        // callback. Nothing captured may be used after the removal, and routing likewise cannot
        // touch the button once the callback returns.
        ++clicks;
        ui.Root().RemoveChild(b);
    };
    Tap({240, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.FindActive("close"), nullptr);
}

TEST_F(Routing, PressAndReleaseCallbacksPairUp) {
    int clicks = 0;
    std::string log;
    Button& b = AddButton("b", {240, 400}, {100, 100}, &clicks);
    b.onPress = [&] { log += "press "; };
    b.onRelease = [&] { log += "release "; };
    // Assigning onClick replaces the counting callback that AddButton was given, so the log is
    // what records the click. The release is reported before the click.
    b.onClick = [&] { log += "click "; };
    Down({240, 400});
    EXPECT_EQ(log, "press ");
    Up({240, 400});
    EXPECT_EQ(log, "press release click ");
}

TEST_F(Routing, DriverClickGoesThroughTheNormalPath) {
    int target = 0, cover = 0;
    AddButton("target", {240, 400}, {100, 100}, &target);
    AddButton("hidden", {100, 100}, {50, 50}, &target).active = false;

    // QueueClick returns an empty string on success and otherwise the reason, so callers compare
    // with the empty string instead of testing a flag.
    EXPECT_EQ(ui.QueueClick("missing", input), "no active widget named \"missing\"");
    EXPECT_NE(ui.QueueClick("hidden", input), "");
    ASSERT_EQ(ui.QueueClick("target", input), "");
    Frame();
    EXPECT_EQ(target, 0) << "the press comes first, the release a frame later";
    Frame();
    EXPECT_EQ(target, 1);

    // The cover spans 140..340 and lies over the whole target. The name only chooses where to tap;
    // the touch then goes to whatever is on top at that point.
    AddButton("cover", {240, 400}, {200, 200}, &cover);
    ASSERT_EQ(ui.QueueClick("target", input), "");
    Frame();
    Frame();
    EXPECT_EQ(target, 1) << "a covered button gets what a real tap would";
    EXPECT_EQ(cover, 1);
}

TEST_F(Routing, DriverClickWorksInALetterboxedViewport) {
    // The button's centre (50, 50) is scaled by 1000 / 800 and shifted by the bar: 200 + 62.5 =
    // 262.5 across and 62.5 up in window pixels. A queued click that left out either step would
    // miss the 50 pixel wide button.
    ui.SetViewport({200, 0, 600, 1000});
    int clicks = 0;
    AddButton("b", {50, 50}, {40, 40}, &clicks);
    ASSERT_EQ(ui.QueueClick("b", input), "");
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ClickableNamesListsActiveInteractableButtonsInDrawOrder) {
    int clicks = 0;
    // The dialog is added first but its button is created later, so finding "ok" ahead of "play"
    // proves that the order follows the tree and not creation. The buttons share one spot, so
    // being covered does not remove a name from the list.
    Widget& dialog = ui.Root().Add<Widget>("dialog");
    AddButton("play", {0, 0}, {10, 10}, &clicks);
    AddButton("off", {0, 0}, {10, 10}, &clicks).interactable = false;
    AddButton("gone", {0, 0}, {10, 10}, &clicks).active = false;
    AddButton("ok", {0, 0}, {10, 10}, &clicks, &dialog);
    AddButton("shop", {0, 0}, {10, 10}, &clicks);
    ui.Root().Add<Text>("label");
    EXPECT_EQ(ui.ClickableNames(), (std::vector<std::string>{"ok", "play", "shop"}));
    dialog.active = false;
    EXPECT_EQ(ui.ClickableNames(), (std::vector<std::string>{"play", "shop"}));
}

TEST_F(Routing, FindActiveSkipsHiddenSubtrees) {
    Widget& hidden = ui.Root().Add<Widget>("page");
    hidden.Add<Text>("title");
    Widget& shown = ui.Root().Add<Widget>("page2");
    Text& visibleTitle = shown.Add<Text>("title");
    hidden.active = false;
    // The hidden page comes first in the tree and has a child of the same name, so a search that
    // ignored the active flag would return the wrong one.
    EXPECT_EQ(ui.FindActive("title"), &visibleTitle);
    EXPECT_EQ(ui.Root().FindChild("title"), hidden.Children()[0].get()) << "FindChild ignores the flags";
}

// Records each value the slider reports, so the tests can compare the whole history of
// notifications as well as the current value. The slider keeps its default range of 0 to 1 unless
// a test changes it.
class SliderRouting : public UiFixture {
protected:
    void SetUp() override {
        // 100..400 x 390..410 in reference units.
        slider = &ui.Root().Add<Slider>("slider");
        slider->anchorMin = slider->anchorMax = Vec2(0.0f);
        slider->position = {250, 400};
        slider->size = {300, 20};
        slider->onValueChanged = [this](float v) { changes.push_back(v); };
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderRouting, DraggingSetsTheValueAlongTheBar) {
    // The bar starts at 100 and is 300 wide, so x 175 gives 75 / 300 = 0.25. The press alone sets
    // the value, before any move.
    Down({175, 400});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    MoveTo({325, 460});  // off the bar vertically still drags
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    MoveTo({900, 400});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "clamped at the end";
    Up({900, 400});
    // The release happens where the last move ended, so it adds no fourth entry.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(SliderRouting, WholeNumbersRoundAndOnlyChangesNotify) {
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    Down({100 + 300 * 0.605f, 400});
    EXPECT_FLOAT_EQ(slider->Value(), 60.0f) << "60.5 rounds to even";
    // This is 60.1, which rounds to the 60 already set, so neither the move nor the release
    // notifies.
    MoveTo({100 + 300 * 0.601f, 400});
    Up({100 + 300 * 0.601f, 400});
    EXPECT_EQ(changes, (std::vector<float>{60.0f}));

    slider->SetValue(60.0f);
    // The value silently becomes 10 here. That makes the later jump to 250, clamped to 100, a real
    // change that has to notify.
    slider->SetValueWithoutNotify(10.0f);
    EXPECT_EQ(changes.size(), 1u);
    slider->SetValue(250.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
    EXPECT_EQ(changes.back(), 100.0f);
}

// A vertical list 400 tall over 1000 of content, so its scroll position runs from 0 to 600. Rows
// append their name to one string when clicked, which lets a test check both which row was hit and
// that nothing else was.
class ListRouting : public UiFixture {
protected:
    void SetUp() override {
        // The list shows 100..300 x 200..600; its content is 1000 tall.
        list = &ui.Root().Add<ScrollList>("list");
        list->anchorMin = list->anchorMax = Vec2(0.0f);
        list->position = {200, 400};
        list->size = {200, 400};
        list->contentSize = 1000;
        // A row at the top of the content, then one far below the view.
        row = &AddRow("row", 0);
        lowRow = &AddRow("low", 900);
    }
    // Rows hang from the top edge and stretch across the list, so the distance from the top
    // becomes a negative y. Unscrolled, 0 gives 500..600 and 900 gives -400..-300. The name is
    // captured by value because the callback outlives the parameter.
    Button& AddRow(const std::string& name, float fromTop) {
        Button& b = list->Add<Button>(name);
        b.anchorMin = {0, 1};
        b.anchorMax = {1, 1};
        b.pivot = {0.5f, 1};
        b.position = {0, -fromTop};
        b.size = {0, 100};
        b.onClick = [this, name] { clicked += name + " "; };
        return b;
    }
    ScrollList* list = nullptr;
    Button* row = nullptr;
    Button* lowRow = nullptr;
    std::string clicked;
};

TEST_F(ListRouting, DraggingMovesTheContentWithinItsEnds) {
    // The press lands on empty content below the first row, so the list itself takes the drag.
    Down({150, 300});
    MoveTo({150, 450});
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 150.0f) << "finger up shows what lies below";
    MoveTo({150, 1500});
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 600.0f) << "content 1000 minus view 400";
    MoveTo({150, 0});
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    Up({150, 0});
}

TEST_F(ListRouting, ADragStartingOnARowScrollsInsteadOfClicking) {
    Down({200, 550});
    // Five units keep the press and fifty end it, so the threshold lies between. Once the drag
    // takes over, the first five units still count, giving 50 and not 45.
    MoveTo({200, 555});
    EXPECT_TRUE(row->IsPressed()) << "a small move keeps the press";
    MoveTo({200, 600});
    EXPECT_FALSE(row->IsPressed());
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 50.0f) << "measured from where the finger went down";
    Up({200, 600});
    EXPECT_EQ(clicked, "");
    Tap({200, 525});
    EXPECT_EQ(clicked, "") << "scrolled by 50, the row has moved up to 550..650";
    Tap({200, 575});
    EXPECT_EQ(clicked, "row ");
}

TEST_F(ListRouting, RowsOutsideTheViewAreClippedAwayFromTouches) {
    ui.Layout();
    EXPECT_LT(lowRow->ScreenRect().y, 200.0f) << "laid out below the list";
    Tap({200, 150});
    EXPECT_EQ(clicked, "") << "clipped rows take no touch";
    list->SetScrollPosition(600);
    // Scrolled by 600, the low row moves from -400..-300 up to 200..300 and fills the bottom of
    // the view.
    Tap({200, 250});
    EXPECT_EQ(clicked, "low ");
}

TEST_F(ListRouting, HorizontalListsScrollWithSidewaysDrags) {
    list->vertical = false;
    // The range is now 500 - 200 = 300, so a drag of 100 stays clear of both ends.
    list->contentSize = 500;  // view is 200 wide
    Down({250, 400});
    MoveTo({150, 400});
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 100.0f) << "finger left shows what lies to the right";
    Up({150, 400});
}

}  // namespace
}  // namespace lw::ui
