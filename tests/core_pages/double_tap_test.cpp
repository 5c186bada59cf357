// The double tap on the running page: two presses within 0.25 s (scaled game
// time) and 10 reference pixels mount the hoverboard, and a reset left over
// from an earlier press never cuts a newer one short.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "game/core/game_context.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_ports.h"
#include "tests/prefs/temp_folder.h"
#include "tests/support/runtime_game.h"
#include "tests/support/test_platform.h"

namespace lw {
namespace {

// One press of a script for Play. Times count from the start of the script and must not decrease,
// because Play only moves the clock forward; a time already reached is pressed at once, without a
// step.
struct Press {
    double at;  // seconds since the first press
    Vec2 where;
};

class DoubleTapTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of a table, so it sets the mount count and builds a
    // new runtime, game and page each time instead of relying on a new fixture object.
    void SetUp() override {
        ResetModules();
        mounts_ = 0;
        RuntimeOptions options;
        options.headless = true;
        options.storeFolder = folder_.Path();
        options.deviceId = "TESTDEVICE01";
        runtime_ = std::make_unique<Runtime>(options);
        game_ = std::make_unique<GameContext>(test::RuntimeGame(*runtime_, platform_));
        // The page's double tap is observed through this scene port: each call of heroUseSkis
        // counts as one mount.
        OpenScenePorts(runtime_->GetWorld()).heroUseSkis = [this] { ++mounts_; };
        page_ = &runtime_->GetWorld().Create("MainCamera").AddBehaviour<PageMainGame>(game_.get());
        // A step of zero length runs the world once with the page in it, yet takes no game time,
        // so a press at 0.0 is still the start of the timeline.
        runtime_->GetWorld().Step(0.0);
    }
    // The page belongs to the world inside the runtime, so its pointer is dropped first. The game
    // context was built from the runtime and goes before it.
    void TearDown() override {
        page_ = nullptr;
        game_.reset();
        runtime_.reset();
        ResetModules();
    }

    // Presses (each released at once) at the given times; returns the mounts.
    int Play(const std::vector<Press>& presses) {
        double now = 0.0;
        for (const Press& p : presses) {
            // Adding 0.01 repeatedly is not exact. Without the tolerance, a sum that rounds to
            // just under 0.2 would cost one more step and press at 0.21.
            while (now + 1e-9 < p.at) {
                runtime_->GetWorld().Step(0.01);
                now += 0.01;
            }
            page_->InputButtonDown(p.where);
            page_->InputButtonUp();
        }
        return mounts_;
    }

    test::TempFolder folder_;
    std::unique_ptr<Runtime> runtime_;
    test::TestPlatform platform_;
    std::unique_ptr<GameContext> game_;
    PageMainGame* page_ = nullptr;
    int mounts_ = 0;
};

TEST_F(DoubleTapTest, WindowInTimeAndDistance) {
    struct Case {
        std::string what;
        std::vector<Press> presses;
        int mounts;
    };
    const Vec2 at(240.0f, 300.0f);
    // In the last case the presses at 0 and 0.2 mount once and the one at 0.22 opens a new pair. A
    // reset left from the first press would fall at 0.25, between 0.22 and 0.3, and lose the
    // second mount.
    const std::vector<Case> cases = {
        {"0.2 s apart at the same spot", {{0.0, at}, {0.2, at}}, 1},
        {"0.3 s apart", {{0.0, at}, {0.3, at}}, 0},
        {"0.2 s apart but 15 pixels away", {{0.0, at}, {0.2, at + Vec2(15, 0)}}, 0},
        {"9 pixels away still counts", {{0.0, at}, {0.2, at + Vec2(0, 9)}}, 1},
        {"a third quick press starts a new pair", {{0.0, at}, {0.1, at}, {0.15, at}}, 1},
        {"an earlier press's reset does not clear a newer press",
         {{0.0, at}, {0.2, at}, {0.22, at}, {0.3, at}}, 2},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp for this test, so each case tears down first. The
        // last SetUp is then matched by the framework's own TearDown.
        TearDown();
        SetUp();
        EXPECT_EQ(Play(c.presses), c.mounts) << c.what;
    }
}

// Fifty steps of 0.01 are 0.5 s, twice the window, but at time scale 0 they add no scaled time.
// The second press therefore still completes the pair.
TEST_F(DoubleTapTest, PausedGameTimeHoldsTheWindowOpen) {
    const Vec2 at(100.0f, 100.0f);
    page_->InputButtonDown(at);
    runtime_->GetWorld().GetClock().SetTimeScale(0.0);
    for (int i = 0; i < 50; ++i) runtime_->GetWorld().Step(0.01);
    runtime_->GetWorld().GetClock().SetTimeScale(1.0);
    page_->InputButtonDown(at);
    EXPECT_EQ(mounts_, 1) << "the reset runs on the scaled clock";
}

}  // namespace
}  // namespace lw
