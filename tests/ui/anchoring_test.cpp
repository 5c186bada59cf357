// Anchored layout in the reference space and hit-testing, at the reference
// viewport and at other portrait viewports with letterbox offsets.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace lw::ui {
namespace {

// Each table row anchors a button, lays it out and compares its rectangle with pixels worked out
// by hand, then probes one point inside it and one just to its left. The parameterized test
// repeats the rows at several viewports by scaling the expected rectangles, so one table serves
// them all. Two further tests cover a viewport wider than the reference shape and the scaling of a
// widget together with its child. Vertical coordinates grow upwards, and results are read after
// Layout has run.
struct Placement {
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // viewport pixels at the reference viewport
};

// The pivot lands on the anchor point plus the position. For TopLeftCorner the anchor is (0, 800),
// so the pivot sits at (10, 790) and the 50 tall box starts at y 740. With stretched anchors the
// size is added to the anchored span: 480 - 20 = 460 wide and 800 - 40 = 760 tall.
const Placement kPlacements[] = {
    {"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 740, 100, 50}},
    {"BottomRightCorner", {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {60, 40}, {400, 30, 60, 40}},
    {"CentredOnPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 80}, {140, 460, 200, 80}},
    {"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 460, 760}},
    {"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 680, 480, 120}},
};

Rect Scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class Anchoring : public ::testing::TestWithParam<Rect> {};

// Letterboxed viewports keep the reference shape, so everything scales by
// the viewport height / 800; touches arrive in window pixels.
TEST_P(Anchoring, PlacesAndHitsAtEveryPortraitViewport) {
    const Rect viewport = GetParam();
    const float s = viewport.height / 800.0f;
    for (const Placement& p : kPlacements) {
        // A fresh Ui for each row keeps earlier buttons out of the probes; the stretched one would
        // otherwise lie under the point left of a later button.
        Ui ui;
        ui.SetViewport(viewport);
        Button& b = ui.Root().Add<Button>(p.label);
        b.anchorMin = p.anchorMin;
        b.anchorMax = p.anchorMax;
        b.pivot = p.pivot;
        b.position = p.position;
        b.size = p.size;
        ui.Layout();
        ExpectRect(b.ScreenRect(), Scaled(p.expected, s), p.label);

        // ScreenRect is relative to the viewport while IsOverUi takes window pixels, so the
        // viewport origin is added. With the 600x1000 viewport at x 200, TopLeftCorner is centred
        // at (75, 956.25) and is probed at (275, 956.25).
        const Vec2 inside = Vec2(viewport.x, viewport.y) + b.ScreenRect().Center();
        EXPECT_TRUE(ui.IsOverUi(inside)) << p.label;
        const Vec2 justLeft = Vec2(viewport.x, viewport.y) + Vec2(b.ScreenRect().x - 1.0f, b.ScreenRect().Center().y);
        EXPECT_FALSE(ui.IsOverUi(justLeft)) << p.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Viewports, Anchoring,
                         ::testing::Values(Rect{0, 0, 480, 800},       // the reference window
                                           Rect{200, 0, 600, 1000},    // 1000x1000 window, bars left and right
                                           Rect{0, 140, 360, 600}));   // 360x880 window, bars above and below

// The height still sets the scale, 800 / 800 = 1, so the additional 120 pixels become layout
// width. The bar stretches to 600 and the corner widget follows the right edge to 600 - 50 = 550,
// both without growing in height.
TEST(AnchoringWide, AWiderViewportGivesStretchedWidgetsMoreWidth) {
    Ui ui;
    ui.SetViewport({0, 0, 600, 800});
    Widget& bar = ui.Root().Add<Widget>("bar");
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.size = {0, 100};
    Widget& corner = ui.Root().Add<Widget>("corner");
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 0};
    corner.size = {50, 50};
    ui.Layout();
    ExpectRect(bar.ScreenRect(), {0, 700, 600, 100}, "bar");
    ExpectRect(corner.ScreenRect(), {550, 0, 50, 50}, "corner");
}

TEST(AnchoringScale, ScaleShrinksAboutThePivotAndReachesChildren) {
    Ui ui;
    Widget& dialog = ui.Root().Add<Widget>("dialog");
    dialog.size = {200, 200};  // centred: 140..340 x 300..500
    dialog.scale = Vec2(0.5f);
    // A plain widget has to block touches to count as UI here, unlike the buttons in the placement
    // test.
    dialog.blocksTouches = true;
    Widget& child = dialog.Add<Widget>("child");
    // The child sits in the dialog's bottom-left corner, so it shows both effects of the parent's
    // scale: its origin moves from (140, 300) to (190, 350) and its 100 units become 50.
    child.anchorMin = child.anchorMax = child.pivot = {0, 0};
    child.size = {100, 100};
    ui.Layout();
    ExpectRect(dialog.ScreenRect(), {190, 350, 100, 100}, "dialog");
    ExpectRect(child.ScreenRect(), {190, 350, 50, 50}, "child");
    EXPECT_TRUE(ui.IsOverUi({240, 400}));
    EXPECT_FALSE(ui.IsOverUi({150, 400})) << "inside the unscaled rect only";

    dialog.scale = Vec2(0.0f);  // a dialog about to animate open takes no touches
    ui.Layout();
    EXPECT_FALSE(ui.IsOverUi({240, 400}));
}

}  // namespace
}  // namespace lw::ui
