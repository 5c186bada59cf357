// HUD feedback: reward grants and their caps, the reward panel, the timer
// panels' slots and restart, point effects, the banners and the count-up.
#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/effect_up_score.h"
#include "game/core/feedback_builder.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "tests/feedback/feedback_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Five empty containers go into static Modules fields and BuildHudFeedback sets up the HUD around
// them. The tests then call the Modules functions the game itself uses and read the result back
// from the widgets behind the mirrored objects. Table tests call SetUp again per row, which points
// the fields at freshly made containers.
class HudFeedback : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The reset puts Modules back to its initial values, so it has to come before the panel
        // fields are assigned below.
        ResetModules();
        SaveLoadData::UseStore(nullptr);
        GameObject& main = MirrorWidgets(world, ui.Root().Add<ui::Widget>("ContainMainGame"), nullptr);
        // Adds a named widget under the main one and mirrors it as a child object. The active flag
        // is set first, so the widget is already in its starting state when it is mirrored.
        auto container = [&](const char* name, bool active) {
            auto& w = WidgetOf<ui::Widget>(&main)->Add<ui::Widget>(name);
            w.active = active;
            return MirrorWidgets(world, w, &main).Ref();
        };
        // The three panels start hidden, so a later ActiveSelf check proves that the call under
        // test showed them. The two containers start visible because they only hold what is added
        // to them.
        M::panelBonus = container("PanelBonus", false);
        M::panelTextEffectBonus = container("PanelTextEffectBonus", false);
        M::panelTextEffectWinLose = container("PanelTextEffectWinLose", false);
        M::containMesItems = container("ContainMesItems", true);
        M::containEffectAddPoint = container("ContainEffectAddPoint", true);
        // Comes last: it is passed only the world and the UI folder, so the containers must
        // already be in the Modules fields.
        BuildHudFeedback(world, SourceDir() / "content" / "ui");
    }
    // Goes by child index: the panel's second child holds the contents, and in there 0 is the
    // icon, 1 the amount and 2 the caption. Reordering those widgets breaks this lookup.
    ui::Text* RewardAmount() { return WidgetOf<ui::Text>(M::panelBonus->Child(1)->Child(1)); }
};

// One grant: the stock is seeded with stockBefore and must end at stockAfter. The shown text
// carries the rounded amount before any cap, so it can promise more than the stock gained.
struct Grant {
    const char* what;
    int kind;
    int amount;
    int stockBefore;
    int stockAfter;
    const char* shown;
};

// Returns a reference so that one helper both seeds and reads the counter. Every kind without a
// case of its own lands on the score boosters.
int& Stock(int kind) {
    switch (kind) {
        case kRewardCoins: return M::totalCoin;
        case kRewardKeys: return M::totalKey;
        case kRewardHoverboards: return M::totalSkis;
        case kRewardHeadStarts: return M::totalHeadStart;
        default: return M::totalScoreBooster;
    }
}

// Coins round to hundreds with halves going to the even one: 250 is 2.5 hundreds and gives 200,
// 350 is 3.5 and gives 400, so a stock of 5 ends at 405. 40 would round to 0 but still pays 100. A
// cap limits what is added and never takes stock away: 9990 + 15 stops at 9999, while 14 head
// starts stay 14.
TEST_F(HudFeedback, RewardsRoundCoinsAndCapOnlyTheAddedAmount) {
    const Grant cases[] = {
        {"40 coins become 100", kRewardCoins, 40, 0, 100, "x100"},
        {"250 coins round to the even hundred", kRewardCoins, 250, 0, 200, "x200"},
        {"350 coins round up", kRewardCoins, 350, 5, 405, "x400"},
        {"1960 coins", kRewardCoins, 1960, 0, 2000, "x2000"},
        {"keys have no cap", kRewardKeys, 500, 10, 510, "x500"},
        {"hoverboards stop at the cap", kRewardHoverboards, 15, 9990, 9999, "x15"},
        {"boosters stop at 7", kRewardScoreBoosters, 5, 4, 7, "x5"},
        {"head starts stop at 10", kRewardHeadStarts, 4, 9, 10, "x4"},
        {"a stock above the cap keeps what it has", kRewardHeadStarts, 2, 14, 14, "x2"},
        {"boards above the cap are not shrunk", kRewardHoverboards, 1, 12000, 12000, "x1"},
    };
    for (const auto& c : cases) {
        ResetModules();
        SetUp();
        Stock(c.kind) = c.stockBefore;
        // Read after the stock is seeded, so the booster row can show that its grant does not
        // spill over into the head starts.
        const int headStarts = M::totalHeadStart;
        M::BonusMissionsChallenge(c.kind, "", c.amount, Vec3(0.0f));
        EXPECT_EQ(Stock(c.kind), c.stockAfter) << c.what;
        EXPECT_EQ(RewardAmount()->content, c.shown) << c.what;
        EXPECT_TRUE(M::panelBonus->ActiveSelf()) << c.what;
        if (c.kind == kRewardScoreBoosters) {
            EXPECT_EQ(M::totalHeadStart, headStarts) << c.what;
        }
    }
}

TEST_F(HudFeedback, RewardPanelShowsTheIconAndHidesAnEmptyCaption) {
    // Only two icons are listed, so keys show the second one and the booster kind falls past the
    // end of the list.
    M::listIconBonus = {"iconCoin", "iconKey"};
    // Rebuilding the run-start item buttons locks the hoverbike again.
    GameObject& camera = world.Create("MainCamera");
    camera.tag = "MainCamera";
    camera.AddBehaviour<PageMainGame>();
    // Serves as a probe for the rebuild: it stays true as long as the item buttons are not rebuilt
    // and turns false once they are.
    M::allowUseHoverbike = true;
    M::BonusMissionsChallenge(kRewardKeys, "", 3, Vec3(0.0f));
    EXPECT_TRUE(M::allowUseHoverbike) << "keys leave the item buttons alone";
    GameObject* contents = M::panelBonus->Child(1);
    EXPECT_EQ(WidgetOf<ui::Image>(contents->Child(0))->sprite, "iconKey");
    EXPECT_FALSE(contents->Child(2)->ActiveSelf());
    // The same panel is used again, so this call must also bring back the caption that the
    // previous one hid.
    M::BonusMissionsChallenge(kRewardScoreBoosters, "Mission", 1, Vec3(0.0f));
    EXPECT_EQ(WidgetOf<ui::Image>(contents->Child(0))->sprite, "") << "no icon past the list's end";
    EXPECT_TRUE(contents->Child(2)->ActiveSelf());
    EXPECT_EQ(WidgetOf<ui::Text>(contents->Child(2))->content, "Mission");
    EXPECT_FALSE(M::allowUseHoverbike) << "a booster rebuilds the item buttons";
    world.DestroyImmediate(&camera);
    const int keys = M::totalKey;
    M::BonusMissionsChallenge(7, "", 3, Vec3(0.0f));
    EXPECT_EQ(M::totalKey, keys) << "an unknown kind grants nothing";
}

// Slots are listed in the order the panels are requested, not by their place on screen.
struct SlotCase {
    const char* what;
    int heldHeadStarts;
    std::vector<int> slots;
};

// A slot number holds both coordinates: number / 2 is the row and number % 2 the column. With
// nothing held, slots 0, 1, 2 fill left, right, then left of the next row. With head starts held
// the left column is skipped, which leaves 1, 3, 5.
TEST_F(HudFeedback, TimerPanelsTakeSlotsByColumn) {
    const TypeItems kinds[] = {TypeItems::magnet, TypeItems::sneaker, TypeItems::jetpack};
    const SlotCase cases[] = {
        {"nothing held: both columns", 0, {0, 1, 2}},
        {"run-start items held: the right column only", 2, {1, 3, 5}},
    };
    for (const auto& c : cases) {
        SetUp();
        M::totalHeadStart = c.heldHeadStarts;
        for (TypeItems kind : kinds) M::SetPanelShowItem(kind, "icon");
        std::vector<int> slots;
        for (const ObjectRef& child : M::containMesItems->Children()) {
            const auto* panel = child->GetBehaviour<ItemTimerPanel>();
            ASSERT_TRUE(panel) << c.what;
            slots.push_back(panel->numberSlot);
            const auto* widget = WidgetOf<ui::Widget>(child);
            // Integer division makes slots 2 and 3 share a row at 60, and slot 5 lands at 120.
            EXPECT_FLOAT_EQ(widget->position.y, float(panel->numberSlot / 2) * 60.0f) << c.what;
            // Even slots hug the left edge, odd ones the right (offset inward).
            EXPECT_EQ(widget->position.x > 0.0f, panel->numberSlot % 2 == 0) << c.what;
        }
        EXPECT_EQ(slots, c.slots) << c.what;
    }
}

// The second call for the same kind must find the running panel instead of adding another. The
// icon passed with it is ignored, so "board" stays. The number is the stock less the board in use:
// 4 gives 3.
TEST_F(HudFeedback, ASecondPickupRestartsItsPanel) {
    M::totalSkis = 4;
    M::SetPanelShowItem(TypeItems::hoverboard, "board");
    GameObject* panel = M::containMesItems->Child(0);
    EXPECT_EQ(ChildWidget<ui::Text>(panel, "Number")->content, "3") << "the boards left after this one";
    EXPECT_EQ(ChildWidget<ui::Image>(panel, "Icon")->sprite, "board");
    Frames(30);
    M::SetPanelShowItem(TypeItems::hoverboard, "other");
    EXPECT_EQ(M::containMesItems->ChildCount(), 1u);
    EXPECT_EQ(ChildWidget<ui::Image>(panel, "Icon")->sprite, "board") << "the icon stays";
}

// Effect widgets are pooled: a finished one is only made inactive, and the next gain takes it over
// with new text and position. A new one is added only while the others are still showing.
TEST_F(HudFeedback, PointEffectShowsTheGainGoesAwayAndServesTheNext) {
    GameObject* contain = M::containEffectAddPoint.Get();
    M::ShowPanelEffectAddPoint(25, Vec3(10.0f, 20.0f, 0.0f), contain, 0.5f);
    ASSERT_EQ(contain->ChildCount(), 1u);
    GameObject* effect = contain->Child(0);
    EXPECT_EQ(ChildWidget<ui::Text>(effect, "TextXPoint")->content, "+25");
    EXPECT_EQ(WidgetOf<ui::Widget>(effect)->position, Vec2(10.0f, 20.0f));
    // 40 frames at 60 a second are about 0.67 s, past the 0.5 s given to the effect.
    Frames(40);
    EXPECT_FALSE(WidgetOf<ui::Widget>(effect)->active) << "gone from the screen";

    // The next gain comes in the same widgets; one shown while another still
    // is takes widgets of its own, and each goes at its own time.
    M::ShowPanelEffectAddPoint(3, Vec3(1.0f, 2.0f, 0.0f), contain, 0.5f);
    // Still one child, so the pointer taken earlier refers to the reused widgets and the checks
    // below can go on using it.
    EXPECT_EQ(contain->ChildCount(), 1u);
    EXPECT_TRUE(WidgetOf<ui::Widget>(effect)->active);
    EXPECT_EQ(ChildWidget<ui::Text>(effect, "TextXPoint")->content, "+3");
    EXPECT_EQ(WidgetOf<ui::Widget>(effect)->position, Vec2(1.0f, 2.0f));
    Frames(20);
    M::ShowPanelEffectAddPoint(4, Vec3(0.0f), contain, 0.5f);
    ASSERT_EQ(contain->ChildCount(), 2u);
    // The first effect is now 40 frames old and gone, the second only 20 and still showing.
    // Another 20 frames end that one too.
    Frames(20);
    EXPECT_FALSE(WidgetOf<ui::Widget>(effect)->active);
    EXPECT_TRUE(WidgetOf<ui::Widget>(contain->Child(1))->active);
    Frames(20);
    EXPECT_FALSE(WidgetOf<ui::Widget>(contain->Child(1))->active);
}

// The first argument picks the colour of the result line: 0 gives green, 1 gives red. Without a
// title the other two lines stay hidden and the 300 coins are not paid, so the stock stays at 50.
// With one it becomes 350.
TEST_F(HudFeedback, RaceBannerGrantsCoinsOnlyWithATitle) {
    M::totalCoin = 50;
    M::ShowMessageWinLose(0, "", 300);
    GameObject* lines = M::panelTextEffectWinLose->Child(1);
    EXPECT_EQ(WidgetOf<ui::Text>(lines->Child(0))->content, "playYouWin");
    EXPECT_EQ(WidgetOf<ui::Text>(lines->Child(0))->gradient->bottom, Color(0, 1, 0, 1));
    EXPECT_FALSE(lines->Child(1)->ActiveSelf());
    EXPECT_FALSE(lines->Child(2)->ActiveSelf());
    EXPECT_EQ(M::totalCoin, 50);
    M::ShowMessageWinLose(1, "Race", 300);
    EXPECT_EQ(WidgetOf<ui::Text>(lines->Child(0))->gradient->bottom, Color(1, 0, 0, 1));
    EXPECT_EQ(WidgetOf<ui::Text>(lines->Child(2))->content, "+300 playCoins");
    EXPECT_EQ(M::totalCoin, 350);
    EXPECT_TRUE(M::panelTextEffectWinLose->GetBehaviour<UiAnimator>()->IsInState("TextEffectWinLoseRun"));
}

TEST_F(HudFeedback, BonusRoadBannerHidesItselfWhenPlayed) {
    M::ShowMessageBonusRoad(2);
    EXPECT_EQ(M::oldTypeMessage, 2);
    EXPECT_TRUE(M::panelTextEffectBonus->ActiveSelf());
    world.GetClock().SetTimeScale(0.0);  // banners play on unscaled time
    // 150 frames are 2.5 s of real time, enough for the banner to play out and hide its panel
    // while game time stands still.
    Frames(150);
    EXPECT_FALSE(M::panelTextEffectBonus->ActiveSelf());
}

// Runs the number effect on a lone text widget, one fixed step at a time, so the text after each
// step can be compared exactly.
class CountUp : public WorldFixture {
protected:
    // The duration is set before the first frame runs, and that frame passes before the caller
    // starts the effect. myText follows the latest call, since a test may make several effects.
    EffectUpScore& Make(int timeEffect) {
        auto& text = ui.Root().Add<ui::Text>("Number");
        text.style.fontSize = 20.0f;
        GameObject& object = MirrorWidgets(world, text, nullptr);
        auto& effect = object.AddBehaviour<EffectUpScore>();
        effect.timeEffect = timeEffect;
        myText = &text;
        Frames(1);
        return effect;
    }
    // Records the text after every fixed step, so entry i is what the player sees after i + 1
    // steps.
    std::vector<std::string> Steps(int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            world.Step(Clock::kFixedStep);
            shown.push_back(myText->content);
        }
        return shown;
    }
    ui::Text* myText = nullptr;
};

// With a timeEffect of 10 a target of 100 grows by 10 a step and is reached on the tenth. The two
// further steps show that the number holds there, and by then the flag, font size and colour are
// back at rest.
TEST_F(CountUp, CountsToTheTargetAndPutsTheTextBack) {
    EffectUpScore& effect = Make(10);
    effect.StartEffect(100.0f);
    const std::vector<std::string> expected = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "100", "100"};
    EXPECT_EQ(Steps(12), expected);
    EXPECT_FALSE(effect.mesEffect);
    EXPECT_FLOAT_EQ(myText->style.fontSize, 20.0f);
    EXPECT_EQ(myText->style.color, Color(1.0f));
}

// Half of 0 or 1 is 0 in whole numbers, yet timeHalfEffect must come out as 1, because it is used
// as a divisor. The colour check matters since a NaN there would outlast the effect.
TEST_F(CountUp, TooShortAnEffectIsRaisedInsteadOfDividingByZero) {
    for (int timeEffect : {0, 1}) {
        EffectUpScore& effect = Make(timeEffect);
        effect.StartEffect(7.0f);
        EXPECT_EQ(effect.timeHalfEffect, 1);
        const auto shown = Steps(6);
        EXPECT_EQ(shown.back(), "7");
        EXPECT_FALSE(effect.mesEffect);
        EXPECT_EQ(myText->style.color, Color(1.0f)) << "no NaN colour left behind";
    }
}

}  // namespace
}  // namespace lw::test
