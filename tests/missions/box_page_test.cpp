// The box page's steps on the game clock: the prize half a second after the
// tap, taps refused for a second, one held box taken per prize, none for a
// box bought in the shop.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/progression/page_open_mystery_box.h"

namespace lw {
namespace {

using M = Modules;

class BoxPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        page = &world.Create("MainCamera").AddBehaviour<PageOpenMysteryBox>();
        page->listItemBonus = {{0, 0, Vec2(100.0f, 1000.0f), "iconCoin"}, {1, 1, Vec2(1.0f, 3.0f), "iconKey"},
                               {2, 2, Vec2(1.0f, 3.0f), "iconHoverboard"}, {3, 3, Vec2(1.0f, 2.0f), "iconHeadStart"},
                               {4, 4, Vec2(1.0f, 2.0f), "iconScoreBooster"}};
        Frames(1);
    }
    void TearDown() override { ResetModules(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60.0);
    }
    int Stock() const { return M::totalCoin + M::totalKey + M::totalSkis + M::totalHeadStart + M::totalScoreBooster; }

    World world;
    PageOpenMysteryBox* page = nullptr;
};

TEST_F(BoxPageTest, APrizeShowsAtHalfASecondAndTapsWaitASecond) {
    M::totalMysteryBox = 2;
    page->CallStart();
    const int before = Stock();
    page->TapScene();
    Frames(25);
    EXPECT_EQ(page->ShownKind(), -1);
    Frames(10);
    ASSERT_GE(page->ShownKind(), 0);
    EXPECT_GT(Stock(), before) << "the prize is added at once";
    EXPECT_EQ(M::totalMysteryBox, 1);
    page->TapScene();  // within the first second: ignored
    EXPECT_GE(page->ShownKind(), 0);
    Frames(30);
    page->TapScene();  // the next box
    EXPECT_EQ(page->ShownKind(), -1);
    page->TapScene();
    Frames(35);
    EXPECT_EQ(M::totalMysteryBox, 0);
}

TEST_F(BoxPageTest, ABoughtBoxTakesNoneOfThoseHeld) {
    for (const int held : {0, 2}) {
        M::totalMysteryBox = held;
        page->CallStartBought();
        page->TapScene();
        Frames(61);
        EXPECT_GE(page->ShownKind(), 0);
        EXPECT_EQ(M::totalMysteryBox, held);
    }
    // The next held box is an ordinary one again.
    page->CallStart();
    page->TapScene();
    Frames(61);
    EXPECT_EQ(M::totalMysteryBox, 1);
}

}  // namespace
}  // namespace lw
