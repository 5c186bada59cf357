// World bending: each amount drifts at a rate scaled by the game speed and
// stays within its bounds, only while running, and the bend is off while
// the setting is off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "game/core/modules.h"
#include "game/track/curved_controller.h"

namespace lw {
namespace {

// The run state and speed are globals, so they are reset both before and after each test, then set
// to a running game at speed 1. The lighting and the controller sit on one object; the tests step
// the world and read what the controller did from the lighting's bend.
class BendingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 1.0f;
        world_ = std::make_unique<World>(5);
        GameObject& o = world_->Create("Lighting");
        lighting_ = &o.AddBehaviour<SceneLighting>();
        curved_ = &o.AddBehaviour<CurvedController>();
    }
    void TearDown() override {
        // The world goes first, so its behaviours are gone by the time the globals are reset.
        world_.reset();
        ResetModules();
    }
    // Physics steps of 0.02 s.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world_->Step(0.02);
    }
    std::unique_ptr<World> world_;
    SceneLighting* lighting_ = nullptr;
    CurvedController* curved_ = nullptr;
};

TEST_F(BendingTest, AmountsWanderInsideTheirBoundsReachingBothEnds) {
    // Starting values far outside the bounds, so the first sample replaces both.
    float low[4] = {1e9f, 1e9f, 1e9f, 1e9f}, high[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
    // 20000 steps of 0.02 s are 400 s of play, time enough for each amount to visit both ends.
    for (int i = 0; i < 20000; ++i) {
        Steps(1);
        const WorldBend& b = lighting_->bend;
        ASSERT_TRUE(b.enabled);
        const float now[4] = {b.xBend, b.yBend, b.xBias, b.yBias};
        for (int k = 0; k < 4; ++k) {
            low[k] = std::min(low[k], now[k]);
            high[k] = std::max(high[k], now[k]);
        }
    }
    const CurvedController& c = *curved_;
    const float min[4] = {c.minXBend, c.minYBend, c.minXBias, c.minYBias};
    const float max[4] = {c.maxXBend, c.maxYBend, c.maxXBias, c.maxYBias};
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(low[k], min[k]) << "amount " << k;
        EXPECT_LE(high[k], max[k]) << "amount " << k;
        // The comparisons above are exact and forbid passing a bound; these two demand that it was
        // actually reached, give or take float rounding.
        EXPECT_FLOAT_EQ(low[k], min[k]) << "amount " << k << " met its lower bound";
        EXPECT_FLOAT_EQ(high[k], max[k]) << "amount " << k << " met its upper bound";
    }
}

TEST_F(BendingTest, RateScalesWithTheGameSpeed) {
    float reached[2] = {};
    for (int run = 0; run < 2; ++run) {
        Modules::speedGame = run == 0 ? 1.0f : 2.0f;
        // A fresh controller: a running drift keeps the rate it was drawn with.
        GameObject& o = world_->Create("Lighting");
        // Repointed so that the reading below comes from this run's object and not an earlier one.
        lighting_ = &o.AddBehaviour<SceneLighting>();
        // Equal ends leave the draw no spread: a hundred steps of 0.01 give 1.0 at speed 1 and 2.0
        // at speed 2.
        o.AddBehaviour<CurvedController>().speedXBias = {0.01f, 0.01f};
        Steps(101);  // a first step draws the rate, a hundred add it
        reached[run] = lighting_->bend.xBias;
    }
    EXPECT_NEAR(reached[0], 1.0f, 0.02f);
    EXPECT_NEAR(reached[1], 2.0f * reached[0], 0.03f);
}

TEST_F(BendingTest, StandsStillOutsideTheRunAndIsOffWhileTheSettingIsOff) {
    // Lets the amounts drift for 4 s first, so that standing still is compared with a bend already
    // under way.
    Steps(200);
    const WorldBend before = lighting_->bend;
    for (StatusGame state : {StatusGame::menu, StatusGame::over, StatusGame::flyScene, StatusGame::bonusEffect}) {
        Modules::statusGame = state;
        Steps(50);
        // Exact equality is right here: a value that is left alone picks up no rounding.
        EXPECT_EQ(lighting_->bend.xBend, before.xBend) << int(state);
        EXPECT_EQ(lighting_->bend.yBias, before.yBias) << int(state);
    }
    // Back in play, so only the setting can be what stops the drift in the next steps.
    Modules::statusGame = StatusGame::play;
    Modules::curvedWorld = 0;
    Steps(50);
    EXPECT_FALSE(lighting_->bend.enabled) << "the world is drawn straight";
    EXPECT_EQ(lighting_->bend.xBend, before.xBend);
    Modules::curvedWorld = 1;
    // One step is enough for the flag to follow the setting again.
    Steps(1);
    EXPECT_TRUE(lighting_->bend.enabled);
}

}  // namespace
}  // namespace lw
