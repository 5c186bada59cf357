// Ground and ceiling probes, and falls off raised ground.
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Places the hero at chosen heights over the flat bed, adds or removes geometry, and checks what
// the downward and upward probes make of it. PlaceHero and switching the bed off act without
// stepping the world, so those probes are read at once. Tests with falls, jumps or clips step
// frames until the state changes. Geometry made inside a loop is destroyed before the next case,
// since a leftover block would answer its probes.
class HeroProbeTest : public HeroTest {
protected:
    // Puts the hero's feet at `y` above lane 0 without stepping the world.
    void PlaceHero(float y) { hero_->Object().SetPosition(Vec3(0.0f, y, 0.0f)); }
    GameObject* Bed() { return world_.Find("Bed"); }
};

TEST_F(HeroProbeTest, NearGround) {
    EXPECT_TRUE(hero_->CheckNearGround(5.5f)) << "standing on the bed";
    // The probe starts 0.5 above the feet: feet at 4.5 put it 5 above the bed, within 5.5, and
    // feet at 8 put it 8.5 above, out of reach.
    PlaceHero(4.5f);
    EXPECT_TRUE(hero_->CheckNearGround(5.5f)) << "probe 5 above the bed";
    PlaceHero(8.0f);
    EXPECT_FALSE(hero_->CheckNearGround(5.5f)) << "probe 8.5 above the bed";
    Bed()->SetActive(false);
    EXPECT_TRUE(hero_->CheckNearGround(5.5f)) << "nothing below at all counts as near";
}

TEST_F(HeroProbeTest, GroundNearSkipsRemovableObstacles) {
    struct Case {
        const char* name;
        bool stack;
        bool neverDestroy;
        bool bed;
        float expected;
    };
    // The upper block starts at 4 and is 2 high, so its top at 6 is the ground when the stack is
    // never removed. Removable blocks are skipped, both of them, down to the bed at 0. Finding
    // nothing also gives 0.
    const Case cases[] = {
        {"the bed", false, false, true, 0.0f},
        {"a stack of removable obstacles over the bed", true, false, true, 0.0f},
        {"an obstacle that is never removed is ground", true, true, true, 6.0f},
        {"nothing below", false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bed()->SetActive(c.bed);
        std::vector<GameObject*> made;
        if (c.stack) {
            ObstacleSpec spec;
            spec.neverDestroy = c.neverDestroy;
            made.push_back(&Obstacle(0.0f, 0.0f, Vec3(3.0f, 2.0f, 3.0f), spec));
            made.push_back(&Obstacle(0.0f, 0.0f, Vec3(3.0f, 2.0f, 3.0f), spec, 4.0f));
        }
        PlaceHero(10.0f);
        EXPECT_NEAR(hero_->GetGroundNear(), c.expected, 1e-4f);
        for (GameObject* o : made) world_.DestroyImmediate(o);
    }
}

TEST_F(HeroProbeTest, RunningOffAHighRoofFallsAndLandsRunning) {
    // Centred at 7.5 and 1 high, the roof has its top at 8. The hero is dropped from 8.3 and
    // counts as settled below 8.05.
    GameObject& roof = Box("Roof", Vec3(0.0f, 7.5f, 0.0f), Vec3(12.0f, 1.0f, 10.0f), kLayerTerrain);
    PlaceHero(8.3f);
    ASSERT_GT(FramesUntil([&] { return HeroPosition().y < 8.05f; }, 60), 0);
    Frames(5);
    // Added only once the hero stands on the roof, so that the roof carries on from under a
    // settled hero and not a dropping one.
    roof.AddBehaviour<Conveyor>(20.0f);
    ASSERT_GT(FramesUntil([&] { return hero_->IsFalling(); }, 90), 0) << "the hero never left the roof";
    EXPECT_EQ(hero_->statusHero, StatusHero::fall);
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::fallNormal);
    ASSERT_GT(FramesUntil([&] { return !hero_->IsFalling(); }, 120), 0);
    EXPECT_NEAR(HeroPosition().y, 0.0f, 0.05f);
    EXPECT_EQ(hero_->statusHero, StatusHero::run);
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::runNormal);
}

TEST_F(HeroProbeTest, SneakerJumpUnderALowCeilingIsAPlainJump) {
    M::usePower = true;
    for (const bool ceiling : {false, true}) {
        SCOPED_TRACE(ceiling ? "under a ceiling" : "open sky");
        hero_->ReStart();
        Frames(30);
        GameObject& top = Box("Ceiling", Vec3(0.0f, 9.0f, 0.0f), Vec3(6.0f, 1.0f, 6.0f), kLayerBarrier);
        // The block is made in both cases and only switched on in one, so the ceiling is the only
        // difference between them.
        top.SetActive(ceiling);
        const float start = HeroPosition().y;
        hero_->MoveUp(true);
        EXPECT_EQ(hero_->AniNow(), TypeAniRun::jumpPower);
        float highest = start;
        // Only the highest point matters here, so the frame count is ignored. The start of the
        // fall ends the sampling, because the hero gains no more height after it.
        FramesUntil(
            [&] {
                highest = std::max(highest, HeroPosition().y);
                return hero_->IsFalling();
            },
            120);
        EXPECT_NEAR(highest - start, ceiling ? hero_->jumpNormalHeight : hero_->jumpPowerHeight, 0.01f);
        world_.DestroyImmediate(&top);
        Frames(90);
    }
}

TEST_F(HeroProbeTest, CeilingDecidesWhetherTheHoverbikeMayStart) {
    // Starts as false, so the true below can only come from the check having written it.
    M::allowUseHoverbike = false;
    hero_->CheckCeintBlock();
    EXPECT_TRUE(M::allowUseHoverbike) << "open sky";
    GameObject& roof = Box("Roof", Vec3(0.0f, 8.0f, 0.0f), Vec3(6.0f, 1.0f, 6.0f), kLayerBarrier);
    hero_->CheckCeintBlock();
    EXPECT_FALSE(M::allowUseHoverbike) << "under a barrier";
    roof.layer = kLayerDefault;
    // A frame passes so that the world takes up the new layer. The default layer leaves the flag
    // as it was, here false from the check before, whereas open sky would have set it to true.
    Frames(1);
    hero_->CheckCeintBlock();
    EXPECT_FALSE(M::allowUseHoverbike) << "the default layer changes nothing";
}

// The crack object starts inactive and is reached through Modules. It must still be hidden after
// 10 frames and shown by frame 70, so the hit starts a wait and does not show it at once.
TEST_F(HeroProbeTest, ScreenCracksOnceTheThrownBackClipHasPlayed) {
    GameObject& crack = world_.Create("Crack");
    crack.SetActive(false);
    M::panelCrackGlass = crack.Ref();
    hero_->ColliderWithBarrier(TypeFalling::backScene);
    Frames(10);
    EXPECT_FALSE(crack.ActiveSelf()) << "the clip is still playing";
    Frames(60);
    EXPECT_TRUE(crack.ActiveSelf());
}

}  // namespace
}  // namespace lw::test
