// Decorations: the sky's turn stays within one turn and stops at effects
// level 2, the fence light's cycle with and without yellow, one-shot effects
// that stay or go, the speed-line angle by screen shape, and the diagnostic
// text's trims.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"
#include "game/cosmetic/change_light_fence.h"
#include "game/cosmetic/debug_controller.h"
#include "game/cosmetic/rotations.h"
#include "game/cosmetic/self_removal.h"

namespace lw {
namespace {

// Gives each test its own world, stepped by hand at 60 frames a second, with the static module
// state reset before and after it.
class CosmeticTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        world_ = std::make_unique<World>(3);
    }
    void TearDown() override {
        world_.reset();
        ResetModules();
    }
    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. The difference 1.7 - 1.3 comes out
        // slightly under 0.4, and times 60 slightly under 24, which plain truncation would turn
        // into 23 frames.
        for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i) world_->Step(1.0 / 60.0);
    }
    std::unique_ptr<World> world_;
};

TEST_F(CosmeticTest, SkyTurnsWithGameTimeWithinOneTurnAndStandsStillAtLevelTwo) {
    GameObject& sky = world_->Create("Sky");
    auto& turn = sky.AddBehaviour<RotateSkyBox>();
    turn.speed = 100.0f;
    Seconds(3.7);  // 370 degrees: one turn and 10
    // The expected angle is taken from the clock and not from 3.7, so it follows the time really
    // stepped. With about 3.7 s at 100 degrees a second this is 370 modulo 360, or 10 degrees.
    const double expected = std::fmod(world_->GetClock().Time() * 100.0, 360.0);
    EXPECT_NEAR(glm::degrees(glm::angle(sky.LocalRotation())), expected, 0.5);
    const Quat before = sky.LocalRotation();
    Modules::reducedEffect = 2;
    Seconds(1.0);
    // Exact equality is meant here: at level 2 the rotation must be left untouched, not merely
    // turned by very little.
    EXPECT_EQ(sky.LocalRotation(), before);
}

// Materials told apart by their red channel: 1 red, 2 green, 3 yellow.
TEST_F(CosmeticTest, FenceLightShowsYellowOnlyOnceAndWithoutItAlternates) {
    struct Case {
        bool yellow;
        // The light starts on red, so the first change shows green in both cases. With yellow the
        // order is green, yellow, red, and from then on just green and red in turn.
        std::vector<int> shown;  // after each change
    };
    const Case cases[] = {
        {true, {2, 3, 1, 2, 1, 2, 1}},
        {false, {2, 1, 2, 1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        GameObject& fence = world_->Create("Fence");
        auto& mesh = fence.AddBehaviour<MeshRenderer>();
        auto& light = fence.AddBehaviour<ChangeLightFence>();
        light.lightRed.baseColour = Vec4(1, 0, 0, 1);
        light.lightGreen.baseColour = Vec4(2, 0, 0, 1);
        if (c.yellow) {
            // The yellow material is optional. Left unset, it gives the plain two-colour cycle of
            // the second case.
            light.lightYellow = Material{};
            light.lightYellow->baseColour = Vec4(3, 0, 0, 1);
        }
        // Both times are one second, so each pass of the loop below sees exactly one more change.
        light.timeChange = {1.0f, 1.0f};
        // Samples fall at 1.5 s, 2.5 s and so on, half a second away from the changes, so a frame
        // of rounding cannot decide which colour is seen.
        Seconds(0.5);  // sampled between changes
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            Seconds(1.0);
            EXPECT_EQ(int(mesh.material.baseColour.r), c.shown[i]) << "yellow " << c.yellow << ", change " << i;
        }
        world_->DestroyImmediate(&fence);
    }
}

// The particles' lifetime and the extra time add up: 1.0 + 0.5 = 1.5 s, so the effect is present
// at 1.3 s and gone at 1.7 s. With a negative extra time it is still present after 5 s, and the
// test removes it itself.
TEST_F(CosmeticTest, OneShotEffectGoesAfterItsTimeAndItsParticlesUnlessTimeIsNegative) {
    struct Case {
        float timeMore;
        double aliveAt;  // seconds: still there
        double goneAt;   // seconds: gone; negative: never
    };
    for (const Case& c : {Case{0.5f, 1.3, 1.7}, Case{-1.0f, 5.0, -1.0}}) {
        GameObject& effect = world_->Create("Effect");
        effect.AddBehaviour<ParticleEmitter>().lifetime = 1.0f;
        effect.AddBehaviour<DestroyParticle>().timeMore = c.timeMore;
        // The object may destroy itself during the steps, which would leave the plain reference
        // dangling. The ObjectRef can still be asked and then gives null.
        const ObjectRef ref = effect.Ref();
        Seconds(c.aliveAt);
        EXPECT_TRUE(ref.Get()) << "timeMore " << c.timeMore;
        if (c.goneAt > 0.0) {
            Seconds(c.goneAt - c.aliveAt);
            EXPECT_FALSE(ref.Get()) << "timeMore " << c.timeMore;
        } else {
            world_->DestroyImmediate(ref.Get());
        }
    }
}

// The portrait screen of 480x800 gives -135 degrees and the square one -110. A screen twice as
// wide as high stays at -110, which shows that the angle is held at that end of its range.
TEST(RotateParticleSpeedTest, AngleFollowsTheScreenShapeWithinItsRange) {
    struct Case {
        int width, height;
        float angle;
    };
    for (const Case c : {Case{480, 800, -135.0f}, Case{800, 800, -110.0f}, Case{1600, 800, -110.0f}})
        EXPECT_FLOAT_EQ(RotateParticleSpeed::Angle(c.width, c.height, 15.0f), c.angle) << c.width << "x" << c.height;
}

// The text after the last newline counts as a line even when it is empty. So "a\nb\n" has three
// lines, and keeping two leaves "b\n". A limit equal to or above the number of lines leaves the
// text as it is.
TEST(DebugTextTest, KeepsOnlyTheLastLinesWhenThereAreMore) {
    struct Case {
        std::string text;
        int keep;
        std::string kept;
    };
    const Case cases[] = {
        {"a\nb\nc", 2, "b\nc"},
        {"a\nb\nc", 3, "a\nb\nc"},
        {"a\nb\nc", 5, "a\nb\nc"},
        {"\nFPS:60\nFPS:59", 2, "FPS:60\nFPS:59"},
        {"a\nb\n", 2, "b\n"},
        {"", 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugController::KeepLastLines(c.text, c.keep), c.kept) << c.text;
}

TEST_F(CosmeticTest, FrameRateTextNeverGrowsPastItsCap) {
    ui::Text text;
    GameObject& holder = world_->Create("Debug");
    holder.AddBehaviour<UiElement>(text);
    auto& debug = holder.AddBehaviour<DebugController>();
    debug.textDebug = holder.Ref();
    ui::Text* widget = &text;
    widget->content = "start";
    // Running 20 seconds longer than the cap has lines gives the text time to fill up and to push
    // out the first line, "start".
    Seconds(double(DebugController::kMaxLines) + 20.0);
    const auto lines = std::count(widget->content.begin(), widget->content.end(), '\n') + 1;
    EXPECT_EQ(lines, DebugController::kMaxLines);
    // A backward search from position 0 can match at that position alone, so this checks that the
    // text begins with "FPS:".
    EXPECT_EQ(widget->content.rfind("FPS:", 0), 0u) << "the oldest lines go first";
    EXPECT_NE(widget->content.find("FPS:60"), std::string::npos);
    // The element refers to the text widget, a local of this test, while the world lives on until
    // TearDown. The object must therefore go before the widget does.
    world_->DestroyImmediate(&holder);
}

}  // namespace
}  // namespace lw
