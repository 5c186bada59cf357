// The hero's balloon flight and bonus road against a bare bed: a trap piece
// that drops is no ground, only the landing counts during the flight, and
// the bonus road's waits end it cleanly when its scene or its effect never
// comes.
#include <algorithm>
#include <array>

#include "game/track/bonus_road_down.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

class HeroWorldTest : public HeroTest {};

TEST_F(HeroWorldTest, ATrapPieceIsGroundUntilItDropsAway) {
    world_.Find("Bed")->SetActive(false);
    GameObject& piece = Box("Trap", Vec3(0.0f, -0.5f, 0.0f), Vec3(5.0f, 1.0f, 10.0f), kLayerTerrain);
    auto& trap = piece.AddBehaviour<BonusRoadDown>();
    Frames(1);
    EXPECT_TRUE(hero_->CheckNearGround(5.5f)) << "waiting";
    trap.StartTrap();
    EXPECT_FALSE(hero_->CheckNearGround(5.5f)) << "dropping, though right below";
}

TEST_F(HeroWorldTest, DuringTheBalloonFlightOnlyTheLandingCounts) {
    hero_->RunFunctionItem(TypeItems::balloon, 0.0f, false);
    ASSERT_EQ(M::statusGame, StatusGame::flyScene);
    // Something in front of the hero: a crash in a run, nothing in the flight.
    GameObject& front = Obstacle(0.0f, 0.6f, Vec3(4.0f, 3.0f, 0.4f));
    hero_->OnCollisionEnter(Collision{front.Ref(), front.Ref(), HeroPosition(), Vec3(0, 0, -1), false});
    EXPECT_EQ(M::statusGame, StatusGame::flyScene);
    EXPECT_EQ(M::distanceEnemy, 2);
    ASSERT_GT(FramesUntil([&] { return hero_->FlyingBalloon(); }, 60 * 5), 0) << "the lift-off clip ends";
    ASSERT_GT(FramesUntil([&] { return !hero_->FlyingBalloon(); }, 60 * 10), 0);
    EXPECT_FLOAT_EQ(HeroPosition().y, hero_->balloonHeight) << "drops as soon as it is at the top";
    ASSERT_GT(FramesUntil([] { return M::statusGame == StatusGame::play; }, 60 * 10), 0) << "landed";
    EXPECT_NEAR(HeroPosition().y, 0.0f, 0.05f);
    // The same contact in the run is a crash.
    front.SetPosition(Vec3(0.0f, 1.5f, 0.6f));
    hero_->OnCollisionEnter(Collision{front.Ref(), front.Ref(), HeroPosition(), Vec3(0, 0, -1), false});
    EXPECT_EQ(M::statusGame, StatusGame::over);
}

TEST_F(HeroWorldTest, BonusRoadWaitsEndItCleanlyWhenNothingComes) {
    struct Case {
        const char* name;
        bool onTheRoad;  // else: at the pickup, with no bonus scene ever ready
    };
    for (const Case c : {Case{"no bonus scene", false}, Case{"no effect at the end", true}}) {
        SCOPED_TRACE(c.name);
        if (c.onTheRoad) {
            M::useBonus = true;
            hero_->SetDownBonusRoad(1);
        } else {
            hero_->RunFunctionItem(TypeItems::roadBonus, 5.0f, false);
        }
        ASSERT_EQ(M::statusGame, StatusGame::bonusEffect);
        const int frames = FramesUntil([] { return M::statusGame != StatusGame::bonusEffect; }, 60 * 30);
        ASSERT_GT(frames, 0) << "still waiting after 30 s";
        EXPECT_EQ(M::statusGame, StatusGame::play);
        EXPECT_FALSE(M::useBonus);
        EXPECT_FALSE(hero_->OverBonusRoad());
        EXPECT_EQ(hero_->LaneOld(), 0) << "dropped onto the middle lane";
        EXPECT_TRUE(FramesUntil([&] { return HeroPosition().y < 0.05f; }, 60 * 10) > 0) << "and lands";
    }
}

// Each box grants exactly one of its four rewards, all four turn up, and a
// box outside the bonus road gives nothing.
TEST_F(HeroWorldTest, RewardBoxGrantsOneOfItsFourRewards) {
    auto stocks = [] { return std::array<int, 4>{M::totalKey, M::totalSkis, M::totalHeadStart, M::totalScoreBooster}; };
    auto empty = [] { M::totalKey = M::totalSkis = M::totalHeadStart = M::totalScoreBooster = 0; };
    const std::array<int, 4> amounts{15, std::min(15, M::maxHoverboard), std::min(10, M::maxHeadstart),
                                     std::min(7, M::maxScorebooster)};
    empty();
    hero_->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
    EXPECT_EQ(stocks(), (std::array<int, 4>{})) << "outside the bonus road";
    EXPECT_EQ(M::statusGame, StatusGame::play);
    std::array<int, 4> seen{};
    for (int box = 0; box < 40; ++box) {
        empty();
        M::useBonus = true;
        hero_->RunFunctionItem(TypeItems::boxBonus, 0.0f, false);
        ASSERT_EQ(M::statusGame, StatusGame::bonusEffect) << "the box ends the bonus road";
        EXPECT_EQ(hero_->AniNow(), TypeAniRun::idleMenu);
        const std::array<int, 4> now = stocks();
        int granted = 0;
        for (int k = 0; k < 4; ++k) {
            if (now[k] == 0) continue;
            ++granted;
            ++seen[k];
            EXPECT_EQ(now[k], amounts[k]) << "reward " << k;
        }
        EXPECT_EQ(granted, 1) << "box " << box;
        ASSERT_GT(FramesUntil([] { return M::statusGame == StatusGame::play; }, 60 * 10), 0);
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 0) << "reward " << k << " never came";
}

}  // namespace
}  // namespace lw::test
