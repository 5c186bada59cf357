// The run lifecycle driven directly: revival prices, the save-me countdown in
// physics steps, the first-failure bonus, banking once per run and the page
// that follows a run.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/ui.h"
#include "game/core/button_item_buy.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/run_lifecycle.h"
#include "game/core/scene_ports.h"
#include "tests/game_core/game_core_fixture.h"

namespace lw {
namespace {

using M = Modules;

// What the lifecycle asked of the rest of the scene through its ports.
struct Watched {
    int heroRestarts = 0;
    int chaserRestarts = 0;
    Vec3 clearedCentre{0.0f};
    float clearedRadius = 0.0f;
    // Unlike the other members this is an input: the port hands it to the lifecycle as the current
    // place on the track. Empty means there is none.
    std::optional<TrackResumePoint> resumePoint;
    // One entry for each result page started, with the camera it was given.
    std::vector<std::pair<NextPage, GameObject*>> pages;
};

// Builds the smallest scene the lifecycle needs: the containers and dialogs it switches, a hero
// with a known position, and ports that record calls in scene_ instead of driving real objects.
class RunLifecycleTest : public test::GameCoreTest {
protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        M::containMainGame = world_.Create("ContainMainGame").Ref();
        M::containHighScore = Page("ContainHighScore");
        M::containOpenBox = Page("ContainOpenBox");
        M::containAchievement = Page("ContainAchievement");
        M::mesSaveMeBox = world_.Create("MesSaveMe").Ref();
        M::mesNotEnoughKey = Hidden("MesNotEnoughKey");
        M::bonusFirstBox = Hidden("BonusFirstBox");
        GameObject& hero = world_.Create("Hero");
        hero.SetPosition(Vec3(1.0f, 0.0f, 0.0f));
        M::mainCharacter = hero.Ref();
        // Keeps the beginner's guide out of the tests; the one about the reset turns it on itself.
        M::gameGuide = "NO";
        ScenePorts& ports = OpenScenePorts(world_);
        ports.restartHero = [this] { ++scene_.heroRestarts; };
        ports.restartChaser = [this] { ++scene_.chaserRestarts; };
        ports.clearAround = [this](const Vec3& centre, float radius) {
            scene_.clearedCentre = centre;
            scene_.clearedRadius = radius;
        };
        ports.pointRunTerrain = [this] { return scene_.resumePoint; };
        // LastPage is read inside the call, so the lifecycle has to decide on the page before it
        // starts the page's camera.
        ports.callStartPage = [this](GameObject& camera) { scene_.pages.push_back({run_.LastPage(), &camera}); };
        // Comes last because the reset works on the containers, dialogs and ports set up above.
        // Each test then starts at the beginning of a run.
        run_.ResetGame();
    }

    void TearDown() override {
        world_.DestroyAll();  // the widgets' objects before the widgets
        GameCoreTest::TearDown();
    }

    // A text or image widget of the interface as a scene object.
    template <class W>
    GameObject& Widget(const char* name, GameObject* parent = nullptr) {
        return MirrorWidgets(world_, ui_.Root().Add<W>(name), parent);
    }
    // WidgetOf takes a pointer to a non-const object; the cast is sound because the widget is only
    // read.
    static std::string Shown(const GameObject& text) { return WidgetOf<ui::Text>(const_cast<GameObject*>(&text))->content; }
    // Images are hidden by their alpha, with the object left active, so ActiveSelf would not tell.
    static bool Visible(GameObject& image) { return WidgetOf<ui::Image>(&image)->color.a > 0.0f; }

    // A result page starts inactive so that a test can see it being opened. Its "MainCamera" child
    // is what the lifecycle looks up by name and passes to callStartPage.
    ObjectRef Page(const char* name) {
        GameObject& page = world_.Create(name);
        world_.Create("MainCamera", &page);
        page.SetActive(false);
        return page.Ref();
    }
    ObjectRef Hidden(const char* name) {
        GameObject& object = world_.Create(name);
        object.SetActive(false);
        return object.Ref();
    }

    // A crash: the state goes to `over` and the offer opens.
    void Crash() {
        // The state must be `over` before the offer opens, as it is refused in any other. A failed
        // ASSERT leaves only this helper, not the test that called it.
        M::statusGame = StatusGame::over;
        ASSERT_TRUE(run_.OpenSaveMe());
    }
    void PhysicsSteps(int count) {
        for (int i = 0; i < count; ++i) run_.SaveMeFixedStep();
    }

    // These members are destroyed before world_, which belongs to the base class. Scene objects
    // that mirror widgets would therefore outlive them if TearDown did not destroy all objects
    // first.
    ui::Ui ui_;
    Watched scene_;
    RunLifecycle run_;
};

TEST_F(RunLifecycleTest, RevivalPriceDoublesAndStartsOverEachRun) {
    M::totalKey = 100;
    // The price is 2 to the power of the revivals already bought in this run. The four payments
    // come to 1 + 2 + 4 + 8 = 15, which leaves the 85 keys that are checked after the restart.
    for (const int price : {1, 2, 4, 8}) {
        Crash();
        EXPECT_EQ(run_.SaveMePrice(), price);
        const int before = M::totalKey;
        run_.ButtonSaveMeClick();
        EXPECT_EQ(before - M::totalKey, price);
        EXPECT_EQ(M::statusGame, StatusGame::play);
    }
    run_.ResetGame();
    EXPECT_EQ(run_.SaveMePrice(), 1);
    Relaunch();
    EXPECT_EQ(M::totalKey, 85) << "each payment is saved at once";
}

// 2 to the power of 30 is the largest power of two an int can hold. From 31 revivals on, the price
// stays at the int limit instead of turning negative.
TEST(RevivalPrice, SaturatesInsteadOfOverflowing) {
    const struct { int revivals; int price; } cases[] = {
        {0, 1}, {1, 2}, {10, 1024}, {30, 1 << 30}, {31, std::numeric_limits<int>::max()},
        {1000, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(RevivalPrice(c.revivals), c.price) << c.revivals << " revivals";
}

TEST_F(RunLifecycleTest, LongRunOfRevivalsNeverAddsKeys) {
    // With 31 revivals the price equals the highest possible number of keys, so exactly one
    // payment succeeds and leaves 0. A price that had overflowed to a negative number would add
    // keys when subtracted.
    M::totalKey = std::numeric_limits<int>::max();
    M::timeSaveMe = 31;
    M::statusGame = StatusGame::over;
    EXPECT_TRUE(run_.HandleReborn());
    EXPECT_EQ(M::totalKey, 0);
    M::statusGame = StatusGame::over;
    EXPECT_FALSE(run_.HandleReborn());
    EXPECT_EQ(M::totalKey, 0);
}

TEST_F(RunLifecycleTest, OfferLastsThreeSecondsOfPhysicsSteps) {
    // Marks the first-failure bonus as already given, so the expiry leads straight to a page and
    // not to the bonus dialog.
    M::bonusFirst = 1;
    Crash();
    EXPECT_EQ(run_.Offer().Countdown().Total(), 150);
    // The offer counts 3 s * 50 = 150 steps. Half of them leave the ring at 0.5.
    PhysicsSteps(75);
    EXPECT_FLOAT_EQ(run_.Offer().RingFill(), 0.5f);
    PhysicsSteps(75);
    EXPECT_TRUE(run_.Offer().IsOpen()) << "150 steps counted, the expiry comes on the next";
    EXPECT_EQ(run_.Offer().RingFill(), 0.0f);
    EXPECT_TRUE(scene_.pages.empty());

    // The offer is still open at zero, for one last step, but a tap no longer buys a revival.
    run_.ButtonSaveMeClick();
    EXPECT_EQ(M::timeSaveMe, 0) << "a tap once the time is up is refused";

    PhysicsSteps(1);
    EXPECT_FALSE(run_.Offer().IsOpen());
    EXPECT_FALSE(M::mesSaveMeBox->ActiveSelf());
    ASSERT_EQ(scene_.pages.size(), 1u);
    // No score was set, so the best of 100 stands, and there are no boxes to open; that leaves the
    // achievement page.
    EXPECT_EQ(scene_.pages[0].first, NextPage::achievement);
}

TEST_F(RunLifecycleTest, DoubleTapOnSaveMePaysOnce) {
    M::totalKey = 10;
    Crash();
    run_.ButtonSaveMeClick();
    // The first tap has closed the offer and put the run back into play, so the second finds
    // nothing to buy. Were it accepted, it would cost another 2 keys and leave 7.
    run_.ButtonSaveMeClick();
    EXPECT_EQ(M::totalKey, 9);
    EXPECT_EQ(M::timeSaveMe, 1);
    EXPECT_EQ(scene_.heroRestarts, 1);
}

// A revival resets what belongs to the moment, such as power-ups, the chaser's distance and the
// extra speed, and keeps the coins and score collected so far. Obstacles are cleared around the
// hero's position from SetUp, in a radius that grows with the speed.
TEST_F(RunLifecycleTest, RevivalKeepsTheRunButEndsPowerUps) {
    M::totalKey = 5;
    M::coinPlayer = 42;
    M::scorePlayer = 1234.0f;
    M::speedGame = 1.2f;
    M::useMagnet = M::useSkis = true;
    M::distanceEnemy = 0;
    M::speedAddMoreUse = 2.0f;
    Crash();
    run_.ButtonSaveMeClick();
    EXPECT_EQ(M::statusGame, StatusGame::play);
    EXPECT_FALSE(M::useMagnet || M::useSkis);
    EXPECT_EQ(M::distanceEnemy, 2);
    EXPECT_EQ(M::speedAddMoreUse, 1.0f);
    EXPECT_EQ(M::coinPlayer, 42);
    EXPECT_EQ(M::scorePlayer, 1234.0f);
    EXPECT_EQ(scene_.chaserRestarts, 1);
    EXPECT_EQ(scene_.clearedCentre, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(scene_.clearedRadius, 120.0f) << "rangeReborn x speedGame";
}

TEST_F(RunLifecycleTest, TooFewKeysOpensTheBuyKeysDialogThenEndsWithTheBonus) {
    M::totalKey = 0;
    M::coinPlayer = 30;
    Crash();
    run_.ButtonSaveMeClick();
    EXPECT_TRUE(M::mesNotEnoughKey->ActiveSelf());
    EXPECT_EQ(M::statusGame, StatusGame::over);

    // The dialog is confirmed but the player still has no keys, so the run ends here. The bonus is
    // paid and saved at once, while the page waits until its dialog is closed.
    run_.BuyKeysApply();
    EXPECT_FALSE(M::mesNotEnoughKey->ActiveSelf());
    EXPECT_TRUE(M::bonusFirstBox->ActiveSelf()) << "first failure ever: the bonus dialog first";
    EXPECT_EQ(M::totalCoin, 5000);
    EXPECT_EQ(M::listSkisUnlock, (StringList{"001", "002"}));
    EXPECT_EQ(M::bonusFirst, 1);
    EXPECT_TRUE(scene_.pages.empty());

    run_.CloseBonusFirst();
    EXPECT_FALSE(M::bonusFirstBox->ActiveSelf());
    // The 30 coins of the run are banked only now, on top of the bonus of 5000.
    EXPECT_EQ(M::totalCoin, 5030);
    ASSERT_EQ(scene_.pages.size(), 1u);

    Relaunch();
    EXPECT_EQ(M::bonusFirst, 1);
    EXPECT_EQ(M::listSkisUnlock, (StringList{"001", "002"}));
    EXPECT_EQ(M::totalCoin, 5030);
}

TEST_F(RunLifecycleTest, BuyKeysApplyRevivesWhenKeysArrivedMeanwhile) {
    M::totalKey = 0;
    Crash();
    run_.ButtonSaveMeClick();
    // Stands for keys received while the dialog was open. Applying checks the balance again and
    // pays the price of 1, so 2 are left, and with no coins added neither the bonus nor the
    // banking has run.
    M::totalKey = 3;
    run_.BuyKeysApply();
    EXPECT_EQ(M::statusGame, StatusGame::play);
    EXPECT_EQ(M::totalKey, 2);
    EXPECT_EQ(M::totalCoin, 0);
}

TEST_F(RunLifecycleTest, FirstFailureBonusComesOnceAndNeverDuplicatesTheBoard) {
    // The player already owns the board that the bonus would unlock. The coins are still paid, but
    // "002" must not enter the list twice.
    M::listSkisUnlock = {"001", "002"};
    Crash();
    run_.PanelOutsideClick();
    EXPECT_EQ(M::totalCoin, 5000);
    EXPECT_EQ(M::listSkisUnlock, (StringList{"001", "002"}));
    run_.CloseBonusFirst();

    // A second run in the same session. bonusFirst is now 1, so declining shows a page directly;
    // together with the first run that makes two pages.
    run_.ResetGame();
    Crash();
    run_.PanelOutsideClick();
    EXPECT_EQ(M::totalCoin, 5000) << "the second failure goes straight to the result";
    EXPECT_FALSE(M::bonusFirstBox->ActiveSelf());
    EXPECT_EQ(scene_.pages.size(), 2u);
}

TEST_F(RunLifecycleTest, GameOverBanksCoinsAndChoosesThePage) {
    // A score above the stored best, 100 by default, takes the high-score page even when boxes are
    // waiting. Otherwise boxes lead to the box page, and with none the achievement page follows.
    const struct { float score; int boxes; NextPage page; float best; } cases[] = {
        {150.0f, 0, NextPage::highScore, 150.0f},
        {150.0f, 2, NextPage::highScore, 150.0f},
        {100.0f, 0, NextPage::achievement, 100.0f},  // equal to the best is no new best
        {100.0f, 2, NextPage::openBox, 100.0f},
        {20.0f, 0, NextPage::achievement, 100.0f},
    };
    for (const auto& c : cases) {
        // SetUp has already run once, so each row first takes that down and then builds anew; the
        // last row is left to the framework's own TearDown. scene_ has to be cleared by hand, as
        // SetUp does not touch it.
        TearDown();
        scene_ = Watched{};
        SetUp();
        M::bonusFirst = 1;
        M::totalCoin = 7;
        M::coinPlayer = 25;
        M::scorePlayer = c.score;
        M::totalMysteryBox = c.boxes;
        // A marker value. Only the box page sets where to go afterwards.
        M::nextPageOpenBox = "Elsewhere";
        M::statusGame = StatusGame::over;
        EXPECT_EQ(run_.HandleGameOver(), c.page) << "score " << c.score << ", boxes " << c.boxes;
        EXPECT_EQ(M::totalCoin, 32);
        EXPECT_TRUE(M::showScorePlay);
        EXPECT_EQ(M::totalScore, c.best);
        EXPECT_EQ(M::statusGame, StatusGame::over);
        EXPECT_FALSE(M::containMainGame->ActiveSelf());
        const ObjectRef container = c.page == NextPage::highScore ? M::containHighScore
                                    : c.page == NextPage::openBox ? M::containOpenBox
                                                                  : M::containAchievement;
        EXPECT_TRUE(container->ActiveSelf());
        ASSERT_EQ(scene_.pages.size(), 1u);
        // The page must start with the camera of its own container; all three have a child of that
        // name.
        EXPECT_EQ(scene_.pages[0].second, M::GetChildObject(container.Get(), "MainCamera"));
        if (c.page == NextPage::openBox) {
            EXPECT_EQ(M::nextPageOpenBox, "ShowAchievement");
        }

        Relaunch();
        EXPECT_EQ(M::totalCoin, 32);
        EXPECT_EQ(M::totalScore, c.best);
    }
}

TEST_F(RunLifecycleTest, CoinsAreBankedOncePerRun) {
    M::bonusFirst = 1;
    M::coinPlayer = 40;
    M::statusGame = StatusGame::over;
    EXPECT_NE(run_.HandleGameOver(), NextPage::none);
    // The second call answers `none` and banks nothing, so two paths that both end the run cannot
    // pay its 40 coins twice.
    EXPECT_EQ(run_.HandleGameOver(), NextPage::none);
    EXPECT_EQ(M::totalCoin, 40);
    // Enough keys for the price, so the refusal below comes from the banking alone.
    M::totalKey = 10;
    EXPECT_FALSE(run_.HandleReborn()) << "a banked run cannot be revived";
    EXPECT_EQ(M::totalKey, 10);
}

TEST_F(RunLifecycleTest, QuittingFromPauseStopsTheOfferCountdown) {
    M::coinPlayer = 40;
    M::scorePlayer = 500.0f;
    Crash();
    PhysicsSteps(10);
    run_.QuitRunFromPause();
    EXPECT_EQ(M::totalCoin, 40);
    EXPECT_EQ(M::totalScore, 500.0f) << "a new best is saved on quitting";
    run_.ResetGame();

    // More than three times the 150 steps of an offer. A countdown that was still running would
    // expire here, and the run would be ended a second time.
    PhysicsSteps(500);
    EXPECT_EQ(M::totalCoin, 40) << "no second banking from the menu";
    EXPECT_EQ(M::bonusFirst, 0) << "no first-failure bonus from the menu";
    EXPECT_TRUE(scene_.pages.empty()) << "quitting shows no result page";
    EXPECT_FALSE(run_.OpenSaveMe()) << "no offer outside `over`";
}

// Both halves of the rule are tested apart: a crash in the online view is refused although the
// state is `over`, and `stop` is refused even with that view off.
TEST_F(RunLifecycleTest, OnlineRaceCrashOffersNoRevival) {
    M::startViewOnline = true;
    M::statusGame = StatusGame::over;
    EXPECT_FALSE(run_.OpenSaveMe());
    M::statusGame = StatusGame::stop;
    M::startViewOnline = false;
    EXPECT_FALSE(run_.OpenSaveMe()) << "a race that ended";
}

TEST_F(RunLifecycleTest, ResumePointIsStoredOnlyForARealChunk) {
    M::indexRunTerrain = 4;
    // The members are the chunk type, the run index, the track and hero positions and the list of
    // chunk codes. A run index of -1 must leave the whole earlier point in place, including the 4.
    scene_.resumePoint = TrackResumePoint{1.0f, -1.0f, 20.0f, 3.0f, "A01"};
    run_.UpdateIndexRunTerrain();
    EXPECT_EQ(M::indexRunTerrain, 4) << "a negative run index keeps the previous point";

    // The indices arrive as floats and become whole numbers, 2.5 to 2 and 6.5 to 6, so neither
    // goes up. The positions are saved in thousandths, hence -12.346 after the restart.
    scene_.resumePoint = TrackResumePoint{2.5f, 6.5f, -12.3456f, 0.5f, "A01;B02"};
    run_.UpdateIndexRunTerrain();
    EXPECT_EQ(M::indexTypeTerrain, 2);
    EXPECT_EQ(M::indexRunTerrain, 6);
    Relaunch();
    EXPECT_EQ(M::indexTypeTerrain, 2);
    EXPECT_EQ(M::indexRunTerrain, 6);
    EXPECT_EQ(M::pointRunTerrain, -12.346f);
    EXPECT_EQ(M::pointHeroTerrain, 0.5f);
    EXPECT_EQ(M::listCodeTerrain, "A01;B02");
}

TEST_F(RunLifecycleTest, HeadStartLockShowsOnlyWhileNotAllowed) {
    GameObject& buttons = world_.Create("ContainButtonBuy");
    M::containButtonBuy = buttons.Ref();
    GameObject& page = world_.Create("Page");
    page.SetActive(false);  // only owns the buttons; never runs here
    PageMainGame& owner = page.AddBehaviour<PageMainGame>();
    GameObject& headStart = world_.Create("ButtonHeadStart", &buttons);
    // The button to lock is recognised by this code. The booster has an icon and a chain with the
    // same names but no such code, so it must stay as it is.
    headStart.AddBehaviour<ButtonItemBuy>(owner).codeItem = "headStart";
    GameObject& lock = Widget<ui::Image>("IconLock", &headStart);
    GameObject& chain = world_.Create("Chain", &lock);
    GameObject& booster = world_.Create("ButtonScoreBooster", &buttons);
    GameObject& boosterChain = world_.Create("Chain", &world_.Create("IconLock", &booster));
    chain.SetActive(false);

    // The flag is true initially, so this is a real change. The chain is switched by its active
    // state and the lock by its alpha.
    run_.SetAllowHoverbike(false);
    EXPECT_FALSE(M::allowUseHoverbike);
    EXPECT_TRUE(chain.ActiveSelf());
    EXPECT_TRUE(Visible(lock));
    EXPECT_TRUE(boosterChain.ActiveSelf()) << "other buttons are left alone";

    run_.SetAllowHoverbike(true);
    EXPECT_FALSE(chain.ActiveSelf());
    EXPECT_FALSE(Visible(lock));

    // Puts the chain in a state that contradicts the flag. Setting the flag to the value it
    // already has must not correct it, which shows that the call returns early.
    chain.SetActive(true);
    run_.SetAllowHoverbike(true);
    EXPECT_TRUE(chain.ActiveSelf()) << "no change of the flag, nothing touched";
}

TEST_F(RunLifecycleTest, ResetBringsBackANewRun) {
    GameObject& buttons = world_.Create("ContainButtonBuy");
    M::containButtonBuy = buttons.Ref();
    world_.Create("ButtonHeadStart", &buttons);
    M::panelBonus = world_.Create("PanelBonus").Ref();
    GameObject& xPoint = Widget<ui::Text>("TextXPoint");
    M::textXPointPlay = xPoint.Ref();
    GameObject& guide = world_.Create("PanelGameGuide");
    M::panelGameGuide = guide.Ref();
    GameObject& guideText = Widget<ui::Text>("TextGuide", &guide);
    // The guide is left as if stopped halfway, with its text hidden, the arrow turned by 90
    // degrees and step 3 reached further down, so the reset has something to undo.
    guideText.SetActive(false);
    GameObject& arrow = world_.Create("ArrowGuide", &guide);
    arrow.SetLocalEulerAngles(Vec3(0, 0, 90));
    GameObject& guideIcon = Widget<ui::Image>("IconItemBuy", &guide);

    M::statusGame = StatusGame::over;
    M::coinPlayer = 9;
    M::timeSaveMe = 3;
    M::xPointPlayer = 4;
    M::totalMysteryBox = 2;
    M::useRocket = true;
    M::startViewOnline = true;
    // SetUp turned the guide off; the checks on its first step need it on.
    M::gameGuide = "YES";
    M::stepGuide = 3;
    run_.ResetGame();
    // Lets objects destroyed by the reset really leave the tree before the children are counted.
    world_.Step(0.02);

    EXPECT_EQ(M::statusGame, StatusGame::menu);
    EXPECT_EQ(M::coinPlayer, 0);
    EXPECT_EQ(M::timeSaveMe, 0);
    EXPECT_EQ(M::totalMysteryBox, 0);
    EXPECT_FALSE(M::useRocket);
    EXPECT_FALSE(M::startViewOnline);
    EXPECT_EQ(buttons.ChildCount(), 0u) << "run-start buttons are destroyed";
    EXPECT_FALSE(M::panelBonus->ActiveSelf());
    // The multiplier's text must follow the value, which was 4 before the reset.
    EXPECT_EQ(Shown(xPoint), "x1");
    EXPECT_EQ(M::stepGuide, 0);
    EXPECT_TRUE(guideText.ActiveSelf());
    EXPECT_EQ(Shown(guideText), "playSwipeLeft") << "the localised first step (the key itself without a table)";
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_FALSE(Visible(guideIcon));

    run_.StartMainGame();
    EXPECT_EQ(M::statusGame, StatusGame::start);
}

TEST_F(RunLifecycleTest, WholeRunWithTwoRevivalsAndADecline) {
    M::totalKey = 5;
    M::coinPlayer = 120;
    M::scorePlayer = 900.0f;
    run_.StartMainGame();
    // StartMainGame only leads to the state `start`. The test sets `play` itself, as no intro runs
    // here.
    M::statusGame = StatusGame::play;  // the intro has played

    Crash();
    run_.ButtonSaveMeClick();
    EXPECT_EQ(M::totalKey, 4);
    Crash();
    run_.ButtonSaveMeClick();
    EXPECT_EQ(M::totalKey, 2);
    Crash();
    // Two revivals cost 1 and 2 of the 5 keys and left 2, which no longer covers the third price
    // of 4. The player declines by tapping outside the panel.
    EXPECT_EQ(run_.SaveMePrice(), 4);
    run_.PanelOutsideClick();
    EXPECT_TRUE(M::bonusFirstBox->ActiveSelf());
    run_.CloseBonusFirst();

    ASSERT_EQ(scene_.pages.size(), 1u);
    EXPECT_EQ(scene_.pages[0].first, NextPage::highScore);
    // The bonus of 5000 plus the 120 coins of the run. Both revivals kept those coins, and they
    // are banked only once, at the end.
    EXPECT_EQ(M::totalCoin, 5120);
    // The test saves nothing itself, so everything that reads back was stored by the lifecycle on
    // the way.
    Relaunch();
    EXPECT_EQ(M::totalCoin, 5120);
    EXPECT_EQ(M::totalKey, 2);
    EXPECT_EQ(M::totalScore, 900.0f);
}

}  // namespace
}  // namespace lw
