// When a drawn frame reaches the screen: frames run back to back show each
// picture as the next one draws; a paced run shows it before it waits.
// Reads the window back from the X server, so it needs a display (the CI
// runs it under Xvfb); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/graphics/scene_graphics.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_host.h"
#include "tests/prefs/temp_folder.h"
#include "tests/runtime/shown_colour.h"

namespace lw {
namespace {

const Vec4 kRed{1, 0, 0, 1};
const Vec4 kBlue{0, 0, 1, 1};

class PresentOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        RuntimeOptions options;
        options.headless = false;
        options.audio = false;
        options.network = false;
        options.storeFolder = folder_.Path();
        runtime_ = std::make_unique<Runtime>(options);
        camera_ = &runtime_->GetWorld().Create("Camera").AddBehaviour<CameraView>();
    }

    test::TempFolder folder_;
    std::unique_ptr<Runtime> runtime_;
    CameraView* camera_ = nullptr;
};

TEST_F(PresentOrderTest, BackToBackFramesShowEachPictureAsTheNextDraws) {
    camera_->clearColour = kRed;
    runtime_->Frame(1.0 / 60.0);
    camera_->clearColour = kBlue;
    runtime_->Frame(1.0 / 60.0);
    EXPECT_EQ(ShownAtWindowCentre(), kRed) << "the second frame shows the first picture";
    runtime_->PresentPending();
    EXPECT_EQ(ShownAtWindowCentre(), kBlue);
    runtime_->PresentPending();
    EXPECT_EQ(ShownAtWindowCentre(), kBlue) << "nothing new to show";
}

TEST_F(PresentOrderTest, APacedRunShowsEachFrameBeforeItWaits) {
    RuntimeScriptHost paced(*runtime_, true);
    camera_->clearColour = kRed;
    paced.AdvanceFrame();
    EXPECT_EQ(ShownAtWindowCentre(), kRed);
    camera_->clearColour = kBlue;
    paced.AdvanceFrame();
    EXPECT_EQ(ShownAtWindowCentre(), kBlue);
}

}  // namespace
}  // namespace lw
