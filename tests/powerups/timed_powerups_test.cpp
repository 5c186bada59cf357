// Timed power-ups on a real hero: each starts on pickup, lasts a duration in
// its range, restarts on a second pickup, pauses as its kind says, and ends
// with its model; the flights replace each other.
#include "engine/graphics/scene_graphics.h"
#include "tests/powerups/powerups_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// One timed power-up at one upgrade level. The pointers name the game's own flag and level, so the
// test body can write the upgrade and watch the flag without a branch for each kind.
struct TimedCase {
    const char* what;
    TypeItems item;
    bool* flag;
    int* level;
    int upgrade;
    const char* model;  // nullptr: none hangs on the hero
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of TimedCase.
// Without it a failure would print the raw bytes of the struct instead of the case's name.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.what; }

class TimedPowerUps : public PowerUpTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedPowerUps, StartOnPickupAndEndWithinTheirRange) {
    const TimedCase& c = GetParam();
    *c.level = c.upgrade;
    // The range is read after the level is set, so it belongs to the level under test. Its x is
    // the shortest allowed duration and its y the longest, in seconds.
    const Vec2 range = M::GetTimeItemUse(c.item);
    // The second pickup opens the closed panel again: it must count its whole
    // duration afresh, and no second panel is built.
    for (const char* pickup : {"first", "second"}) {
        SCOPED_TRACE(pickup);
        PickUp(c.item);
        ASSERT_TRUE(*c.flag);
        ASSERT_NE(Panel(c.item), nullptr);
        EXPECT_EQ(M::containMesItems->ChildCount(), 1u);
        if (c.model) {
            EXPECT_TRUE(HasModel(c.model));
        }
        // Panel() sees only active panels, so one that is hidden but kept for reuse counts as
        // closed. The limit is the longest duration plus 2 s: for a y of 10 the wait gives up
        // after 720 frames.
        const int frames = FramesUntil([&] { return Panel(c.item) == nullptr; }, int((range.y + 2.0f) * 60.0f));
        ASSERT_GT(frames, 0) << "the panel closes";
        // Counting starts after the three frames PickUp has already run, which is 3 / 60 = 0.05 s.
        // The lower bound allows for exactly that much.
        const float seconds = float(frames) / 60.0f;
        // The panel's own time plus its 0.3 s close.
        EXPECT_GE(seconds, range.x + 0.3f - 0.05f);
        EXPECT_LE(seconds, range.y + 0.3f + 0.1f);
        // A flight ends when the hero comes down, a moment after its panel.
        FramesUntil([&] { return !*c.flag; }, 120);
        EXPECT_FALSE(*c.flag);
        if (c.model) {
            EXPECT_FALSE(HasModel(c.model));
        }
        // A jetpack raises this factor to 2, so the value of 1 shows that the end of a flight took
        // its speed away again.
        EXPECT_FLOAT_EQ(M::speedAddMoreUse, 1.0f);
    }
}

// Each power-up runs at level 0 and level 10. The sneakers look for the left shoe in one case and
// the right in the other, which covers both. The text of a case becomes part of its test name, so
// it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PowerUps, TimedPowerUps,
    ::testing::Values(TimedCase{"sneakers_level0", TypeItems::sneaker, &M::usePower, &M::levelUpgradePower, 0, "ShoeLeft"},
                      TimedCase{"sneakers_level10", TypeItems::sneaker, &M::usePower, &M::levelUpgradePower, 10, "ShoeRight"},
                      TimedCase{"magnet_level0", TypeItems::magnet, &M::useMagnet, &M::levelUpgradeMagnet, 0, "Magnet"},
                      TimedCase{"magnet_level10", TypeItems::magnet, &M::useMagnet, &M::levelUpgradeMagnet, 10, "Magnet"},
                      TimedCase{"multiplier_level0", TypeItems::xpoint, &M::useXPoint, &M::levelUpgradeXPoint, 0, nullptr},
                      TimedCase{"multiplier_level10", TypeItems::xpoint, &M::useXPoint, &M::levelUpgradeXPoint, 10, nullptr},
                      TimedCase{"jetpack_level0", TypeItems::jetpack, &M::useRocket, &M::levelUpgradeRocket, 0, "Rocket"},
                      TimedCase{"jetpack_level10", TypeItems::jetpack, &M::useRocket, &M::levelUpgradeRocket, 10, "Rocket"},
                      TimedCase{"cable_level0", TypeItems::hoverbike, &M::useCable, &M::levelUpgradeCable, 0, "Cable"},
                      TimedCase{"cable_level10", TypeItems::hoverbike, &M::useCable, &M::levelUpgradeCable, 10, "Cable"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PowerUpTest, ASecondPickupRestartsThePanelAndAttachesNothingMore) {
    PickUp(TypeItems::magnet);
    Frames(180);
    PanelShowUseItem* panel = Panel(TypeItems::magnet);
    ASSERT_NE(panel, nullptr);
    // The counter moves 50 times a second, not once a frame: 180 frames are 3 s, or about 150
    // counts. After the second pickup only its three frames have passed, about 2.5 counts, hence
    // the limit of 3 below.
    EXPECT_GT(panel->cool.Counted(), 140);
    PickUp(TypeItems::magnet);
    EXPECT_EQ(Panel(TypeItems::magnet), panel) << "the same panel, restarted";
    EXPECT_LE(panel->cool.Counted(), 3);
    EXPECT_EQ(M::containMesItems->ChildCount(), 1u);
    // HasModel stops at whether one exists, so the hand's children are counted to catch a second
    // magnet.
    int magnets = 0;
    for (const ObjectRef& bone : M::GetChildObject(&hero_->Object(), "HandR")->Children())
        magnets += bone && bone->Name() == "Magnet";
    EXPECT_EQ(magnets, 1);
}

// Visits an object before its children and the children in order. The same model therefore gives
// its emitters in the same order each time, and two lists of their states can be compared place by
// place.
void CollectEmitters(GameObject& o, std::vector<ParticleEmitter*>& out) {
    if (auto* e = o.GetBehaviour<ParticleEmitter>()) out.push_back(e);
    for (const ObjectRef& child : o.Children())
        if (GameObject* c = child.Get()) CollectEmitters(*c, out);
}

// A model taken off comes back for the next pickup as a new copy would: no
// objects are made, it sits where the first one sat, and nothing done to it
// while worn (its emitters stopped, its scale changed) carries over.
TEST_F(PowerUpTest, ModelsComeBackForTheNextPickupAsTheyFirstCame) {
    struct Use {
        TypeItems item;
        const char* model;
        bool* flag;
    };
    for (const Use& use : {Use{TypeItems::sneaker, "ShoeRight", &M::usePower}, Use{TypeItems::magnet, "Magnet", &M::useMagnet},
                           Use{TypeItems::jetpack, "Rocket", &M::useRocket}, Use{TypeItems::hoverbike, "Cable", &M::useCable}}) {
        SCOPED_TRACE(use.model);
        std::size_t objects = 0;  // after the first round, which may build its timer panel
        Vec3 firstPosition{0.0f}, firstScale{0.0f};
        std::vector<bool> firstEmitting;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // PickUp would leave the item in the world. It is placed by hand here so that it can
            // be destroyed: otherwise each round would add the item and its model child, two
            // objects, and the count below would never settle.
            GameObject& item = PlaceItem(use.item);
            Frames(3);
            world_.Destroy(&item);
            GameObject* model = M::GetChildObject(&hero_->Object(), use.model);
            ASSERT_NE(model, nullptr);
            std::vector<ParticleEmitter*> emitters;
            CollectEmitters(*model, emitters);
            std::vector<bool> emitting;
            for (ParticleEmitter* e : emitters) {
                emitting.push_back(e->emitting);
                // The state is recorded first and then reversed. If the reversal survived until
                // the next pickup, the next round's list would differ from the first.
                e->emitting = !e->emitting;
            }
            if (round == 0) {
                firstPosition = model->LocalPosition();
                firstScale = model->LocalScale();
                firstEmitting = emitting;
            }
            EXPECT_EQ(model->LocalPosition(), firstPosition);
            EXPECT_EQ(model->LocalScale(), firstScale);
            EXPECT_EQ(emitting, firstEmitting);
            // Doubled only after the comparison, so a scale that was not restored would show up in
            // the next round as twice the first.
            model->SetLocalScale(model->LocalScale() * 2.0f);
            // The power-up runs out by itself, with up to a minute allowed, so the model goes back
            // the way it does in a real run.
            ASSERT_GT(FramesUntil([&] { return !*use.flag; }, 60 * 60), 0);
            Frames(2);
            EXPECT_FALSE(HasModel(use.model)) << "a spare is not found on the hero";
            // The count is taken with the model already off the hero. Rounds two and three must
            // end on the same number, which fails if a model is built again or a spare is thrown
            // away.
            if (round == 0) objects = world_.ObjectCount();
            EXPECT_EQ(world_.ObjectCount(), objects);
        }
    }
}

TEST_F(PowerUpTest, MultiplierDoublesOnceAndDropsByWhatItAdded) {
    PickUp(TypeItems::xpoint);
    EXPECT_EQ(M::xPointPlayer, 2);
    PickUp(TypeItems::xpoint);
    EXPECT_EQ(M::xPointPlayer, 2) << "a second pickup only restarts the timer";
    // Run directly, the booster acts on the score at once, unlike one touched on the track, which
    // goes to the stock.
    hero_->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    EXPECT_EQ(M::xPointPlayer, 3) << "the booster adds one for the run";
    Frames(30);
    EXPECT_EQ(Shown(M::textXPointPlay), "x3");
    // The multiplier added 1 to a score factor of 1, and the booster made it 3. Ending it must
    // take off that 1 and leave 2; halving or resetting would lose part of the booster.
    Panel(TypeItems::xpoint)->RemovePanel(true);
    Frames(30);
    EXPECT_FALSE(M::useXPoint);
    EXPECT_EQ(M::xPointPlayer, 2) << "back to the booster's 2, not 1";
    EXPECT_EQ(Shown(M::textXPointPlay), "x2");
}

TEST_F(PowerUpTest, GroundPanelsPauseDuringFlightsAndOutsideTheRunFlightPanelsDoNot) {
    PickUp(TypeItems::magnet);
    PickUp(TypeItems::jetpack);
    PanelShowUseItem* magnet = Panel(TypeItems::magnet);
    PanelShowUseItem* jetpack = Panel(TypeItems::jetpack);
    ASSERT_TRUE(magnet && jetpack);
    const int magnetBefore = magnet->cool.Counted();
    const int jetpackBefore = jetpack->cool.Counted();
    Frames(60);
    EXPECT_EQ(magnet->cool.Counted(), magnetBefore) << "paused in flight";
    // At 50 counts a second, 60 frames give 50 counts. The later check spans both waits, 120
    // frames, and so expects 100 from the same starting point.
    EXPECT_NEAR(jetpack->cool.Counted() - jetpackBefore, 50, 1);
    M::statusGame = StatusGame::start;
    Frames(60);
    EXPECT_EQ(magnet->cool.Counted(), magnetBefore);
    EXPECT_NEAR(jetpack->cool.Counted() - jetpackBefore, 100, 2) << "a flight panel runs in any state";
}

TEST_F(PowerUpTest, PanelsStandStillWhileTheClockIsStopped) {
    PickUp(TypeItems::sneaker);
    PanelShowUseItem* panel = Panel(TypeItems::sneaker);
    ASSERT_NE(panel, nullptr);
    Frames(30);
    const int before = panel->cool.Counted();
    auto* bar = ChildWidget<ui::Image>(&panel->Object(), "RunTime");
    ASSERT_NE(bar, nullptr);
    const float fill = bar->fillAmount;
    EXPECT_LT(fill, 1.0f);
    world_.GetClock().SetTimeScale(0.0);
    // Ten seconds of frames would add 500 counts if the panel followed frames instead of the game
    // clock.
    Frames(600);
    EXPECT_EQ(panel->cool.Counted(), before);
    EXPECT_FLOAT_EQ(bar->fillAmount, fill);
    EXPECT_TRUE(M::usePower);
    world_.GetClock().SetTimeScale(1.0);
    Frames(60);
    // Only the 60 frames since the clock restarted may count. A panel that caught up on the
    // stopped time would show about 550.
    EXPECT_NEAR(panel->cool.Counted() - before, 50, 1);
    EXPECT_LT(bar->fillAmount, fill);
}

TEST_F(PowerUpTest, ACrashOrAQuitDropsEveryPanelButLeavesThePowerUpsToTheReset) {
    for (const StatusGame ended : {StatusGame::menu, StatusGame::over}) {
        // Pickups are ignored outside the run, so play has to be restored before the second pass
        // can start its panels.
        M::statusGame = StatusGame::play;
        PickUp(TypeItems::magnet);
        PickUp(TypeItems::sneaker);
        M::statusGame = ended;
        Frames(3);
        // The panels must leave the container altogether, unlike one that runs out, which stays
        // there hidden for its next use.
        EXPECT_EQ(M::containMesItems->ChildCount(), 0u) << int(ended);
        EXPECT_TRUE(M::useMagnet) << int(ended);
        EXPECT_TRUE(M::usePower) << int(ended);
    }
    // The flags outlived the panels, so this reset is what takes the models off the hero.
    hero_->ResetItemUse();
    Frames(1);
    EXPECT_FALSE(HasModel("Magnet"));
    EXPECT_FALSE(HasModel("ShoeLeft"));
}

TEST_F(PowerUpTest, AJetpackDuringACableRideEndsTheRide) {
    PickUp(TypeItems::hoverbike);
    Frames(60);
    ASSERT_TRUE(M::useCable);
    PickUp(TypeItems::jetpack);
    EXPECT_FALSE(M::useCable);
    EXPECT_TRUE(M::useRocket);
    // The flags have changed over already, but the cable panel still needs its 0.3 s close, 18
    // frames.
    Frames(30);
    EXPECT_EQ(Panel(TypeItems::hoverbike), nullptr) << "the cable panel closed";
    EXPECT_FALSE(HasModel("Cable"));
    EXPECT_TRUE(HasModel("Rocket"));
    // The jetpack's factor must survive the end of the ride. If the cable's clean-up came last and
    // put the speed back, this would read 1.
    EXPECT_FLOAT_EQ(M::speedAddMoreUse, 2.0f);
    Frames(120);
    EXPECT_NEAR(HeroPosition().y, hero_->jumpRocketHeight, 0.01f) << "held at the jetpack's height";
}

TEST_F(PowerUpTest, ATrampolineEndsAtTheTopOfItsJumpPlusItsHover) {
    PickUp(TypeItems::jetpack);
    PickUp(TypeItems::trampoline);
    EXPECT_FALSE(M::useRocket) << "the trampoline ends a jetpack";
    EXPECT_TRUE(M::useJumper);
    EXPECT_FLOAT_EQ(M::speedAddMoreUse, 1.5f);
    // Long enough for the jetpack's panel to finish closing, so the two lookups below do not catch
    // it on its way out.
    Frames(30);
    EXPECT_EQ(Panel(TypeItems::jetpack), nullptr);
    EXPECT_EQ(Panel(TypeItems::trampoline), nullptr) << "no panel of its own";
    const int frames = FramesUntil([] { return !M::useJumper; }, 600);
    ASSERT_GT(frames, 0);
    // The hover begins only at the top of the jump, so both times still lie ahead although 30
    // frames have passed. The extra 2 s in the upper bound leave room for the rest of the climb.
    EXPECT_GE(frames / 60.0f, hero_->timeFallJumper + hero_->timeFallNormal);
    EXPECT_LE(frames / 60.0f, hero_->timeFallJumper + hero_->timeFallNormal + 2.0f);
    EXPECT_FLOAT_EQ(M::speedAddMoreUse, 1.0f);
    EXPECT_TRUE(hero_->IsFalling());
}

// An item's x and the lane it must lead to: -1, 0 or 1.
struct LaneCase {
    float x;
    int lane;
};

TEST_F(PowerUpTest, FlightsSnapToTheLaneOfTheirItem) {
    // Halves round to the even neighbour before the lane is chosen.
    const LaneCase cases[] = {{-5.0f, -1}, {-1.5f, -1}, {-1.4f, 0}, {0.3f, 0}, {1.4f, 0}, {1.5f, 1}, {2.5f, 1}, {5.0f, 1}};
    // An x of 1.4 rounds to 1 and stays in the middle lane, while 1.5 rounds to 2 and goes to lane
    // 1. 2.5 also rounds to 2, and 5 still gives lane 1, as there is none further out. The same
    // hero is used throughout, so each case starts from the lane the last one left.
    for (const LaneCase& c : cases) {
        hero_->SetLaneFollowItem(c.x);
        EXPECT_EQ(hero_->LaneOld(), c.lane) << c.x;
        EXPECT_FLOAT_EQ(HeroPosition().x, float(c.lane) * hero_->moveLeftRight) << c.x;
        // The remembered point has to move with the hero, or it would still name the lane of the
        // case before.
        EXPECT_FLOAT_EQ(hero_->GetOldPoint().x, float(c.lane) * hero_->moveLeftRight) << c.x;
    }
}

}  // namespace
}  // namespace lw::test
