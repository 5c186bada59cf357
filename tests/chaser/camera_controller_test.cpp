// The camera: critically damped smoothing that takes the short way round,
// the hand-over from the menu move that never waits for ever, the height
// compression under roofs, fixed views and temporary targets.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/core/modules.h"
#include "game/runner/camera_controller.h"
#include "game/runner/camera_rig.h"
#include "game/runner/smooth_damp.h"

namespace lw::test {
namespace {

using M = Modules;
// Checks the smoothing functions by themselves, then the camera controller inside a small world
// stepped at this fixed frame time. The fixture registers a hero as the main character and creates
// the camera object; a test adds the controller with or without the menu rig. From there the tests
// steer it mainly through the static Modules state, such as statusGame, and read back the camera's
// transform. That state outlives a test, so the fixture resets it before and after.
constexpr double kFrame = 1.0 / 60.0;

std::filesystem::path ContentDir() {
    // Without the variable the tests must be started from the source root, since the content
    // folder is then looked up in the current directory.
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : ".") / "content";
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershoot) {
    Vec3 velocity(0.0f), now(0.0f);
    const Vec3 target(10.0f, -4.0f, 2.0f);
    float lastDistance = glm::length(target - now);
    for (int i = 0; i < 120; ++i) {
        // The velocity is carried from one call to the next; a fresh zero each frame would lose
        // the damping's memory of its motion.
        now = SmoothDamp(now, target, velocity, 0.25f, 1.0f / 60.0f);
        const float distance = glm::length(target - now);
        ASSERT_LE(distance, lastDistance) << "frame " << i;
        // The start is the origin, so the remaining way points along the target vector until the
        // target is passed; then the dot product turns negative.
        ASSERT_GE(glm::dot(target - now, target), 0.0f) << "passed the target at frame " << i;
        lastDistance = distance;
    }
    // 120 frames are 2 s, eight times the smoothing time of 0.25 s.
    EXPECT_LT(lastDistance, 0.01f);
}

TEST(SmoothDampAngles, TakesTheShortWayAndMatchesPlainSmoothingWithoutAWrap) {
    struct Case {
        float from, to;
        // True where the plain difference exceeds 180 degrees: 10 to 300 is +290 directly but -70
        // the short way. The 90 to 269 case, at 179, stays just under the limit.
        bool wraps;
    };
    const Case cases[] = {
        {359.9f, 0.1f, true}, {0.1f, 359.9f, true}, {350.0f, 20.0f, true}, {10.0f, 300.0f, true},
        {10.0f, 20.0f, false}, {340.0f, 300.0f, false}, {18.0f, 18.0f, false}, {90.0f, 269.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        Vec3 angleVelocity(0.0f), plainVelocity(0.0f);
        Vec3 angle(c.from), plain(c.from);
        const float shortWay = DeltaAngle(c.from, c.to);
        for (int i = 0; i < 150; ++i) {
            angle = SmoothDampAngles(angle, Vec3(c.to), angleVelocity, 0.25f, 1.0f / 60.0f);
            plain = SmoothDamp(plain, Vec3(c.to), plainVelocity, 0.25f, 1.0f / 60.0f);
            // This relies on the angle running on past 360 instead of being folded back: 350 to 20
            // ends near 380, a travel of 30. A folded result of 20 would read as -330 and fail.
            const float travelled = angle.x - c.from;
            ASSERT_LE(std::fabs(travelled), std::fabs(shortWay) + 1e-3f) << "went the long way at frame " << i;
            if (!c.wraps) {
                // Exact equality is meant: without a wrap both functions must do the same
                // arithmetic, not merely end up close.
                ASSERT_EQ(angle, plain) << "frame " << i;
            }
        }
        // Compared as a wrapped difference because 380 and 20 are the same direction.
        EXPECT_NEAR(DeltaAngle(angle.x, c.to), 0.0f, 0.01f);
    }
}

class CameraTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of one test, so it must work repeatedly on the same
    // world.
    void SetUp() override {
        ResetModules();
        // The animation library is shared by the tests in this process, so the folder is loaded
        // just once, when the menu controller is not there yet.
        if (!SharedAnimations().Controller("cameraMenu")) {
            ASSERT_EQ(SharedAnimations().LoadFolder(ContentDir() / "anim"), std::vector<std::string>{});
        }
        hero_ = &world_.Create("Hero");
        M::mainCharacter = hero_->Ref();
        camera_ = &world_.Create("MainCamera");
        camera_->tag = "MainCamera";
    }
    void TearDown() override { ResetModules(); }

    // The rig brings an animator along with the controller, which the menu move needs. Bare() adds
    // the controller alone, so its hand-over can't depend on an animation.
    CameraController& WithRig() { return AttachCameraController(*camera_, nullptr).camera; }
    CameraController& Bare() { return camera_->AddBehaviour<CameraController>(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_.Step(kFrame);
    }
    // Follows at once, so the camera shows the follow target itself.
    void Snap(CameraController& camera) { camera.timeFollow = 0.0001f; }

    World world_{3};
    // Raw pointers to objects in world_. A test that destroys one of the objects must assign a new
    // one before using the pointer again.
    GameObject* hero_ = nullptr;
    GameObject* camera_ = nullptr;
};

TEST_F(CameraTest, HandOverWaitsForTheMenuMoveToEnd) {
    CameraController& camera = WithRig();
    Frames(60);
    EXPECT_FALSE(camera.FollowStarted()) << "the menu view holds until the run starts";
    auto* menuMove = camera_->GetBehaviour<AnimatorBehaviour>();
    ASSERT_TRUE(menuMove->SetTrigger("TriPlay"));
    M::statusGame = StatusGame::start;
    // Half a second into the move the hand-over must not have happened; with the next 90 frames
    // the move has had 2 s in total.
    Frames(30);
    EXPECT_FALSE(camera.FollowStarted()) << "the move is still under way";
    Frames(90);
    EXPECT_TRUE(camera.FollowStarted());
    EXPECT_EQ(camera.ObjectFollow(), hero_);
    EXPECT_EQ(camera.DeltaPoint(), camera.originPoint);
    EXPECT_FALSE(menuMove->Enabled());
}

TEST_F(CameraTest, HandOverNeverFreezesWithoutTheEndState) {
    struct Case {
        const char* name;
        const char* controller;  // nullptr: no animator at all
    };
    const Case cases[] = {
        {"no animator", nullptr},
        {"a controller without CameraMenuRun", "dialog"},
        {"an unknown controller", "noSuchController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp for the first case. The address comparison works
        // because c is a reference into the array; a copy would never match.
        if (&c != &cases[0]) SetUp();
        if (c.controller) camera_->AddBehaviour<AnimatorBehaviour>(c.controller);
        CameraController& camera = Bare();
        M::statusGame = StatusGame::start;
        // Without a usable end state the start phase alone never hands over, here tried for a full
        // second. The change to play is what releases the camera.
        Frames(60);
        EXPECT_FALSE(camera.FollowStarted()) << "the intro keeps the menu view";
        M::statusGame = StatusGame::play;
        Frames(10);
        EXPECT_TRUE(camera.FollowStarted());
        EXPECT_EQ(camera.ObjectFollow(), hero_);
        // Both objects go before the next SetUp creates their successors; otherwise the world
        // would hold a second main camera, and the old animator with it.
        world_.DestroyImmediate(camera_);
        world_.DestroyImmediate(hero_);
    }
}

TEST_F(CameraTest, CallStartRestsTheCameraAndWaitsForTheNextHandOver) {
    CameraController& camera = WithRig();
    M::statusGame = StatusGame::play;
    Frames(10);
    ASSERT_TRUE(camera.FollowStarted());
    // A non-zero offset is set first so that the zero expected after CallStart proves a reset.
    camera.UpdateDeltaPoint(Vec3(0.0f, 3.0f, 0.0f));
    world_.DestroyImmediate(hero_);  // the reset destroys the character
    M::statusGame = StatusGame::menu;
    // The old hero is already destroyed here while mainCharacter still holds its reference, so
    // CallStart has to cope with a target that is gone.
    camera.CallStart();
    EXPECT_EQ(camera_->Position(), camera.originPoint);
    EXPECT_EQ(camera.DeltaPoint(), Vec3(0.0f));
    EXPECT_TRUE(camera_->GetBehaviour<AnimatorBehaviour>()->Enabled()) << "the menu move is armed again";
    hero_ = &world_.Create("Hero2");
    M::mainCharacter = hero_->Ref();
    Frames(30);
    EXPECT_EQ(camera.ObjectFollow(), nullptr) << "the old target is gone; the new one waits for the hand-over";
    M::statusGame = StatusGame::play;
    Frames(10);
    EXPECT_EQ(camera.ObjectFollow(), hero_);
}

TEST_F(CameraTest, AngleFollowAcrossZeroTakesTheShortWay) {
    CameraController& camera = Bare();
    // With no angle of its own the camera aims at the hero's yaw alone, so the range checked below
    // is simply the 0.2 degrees between the two yaws.
    camera.originAngle = Vec3(0.0f);
    M::statusGame = StatusGame::play;
    Frames(10);
    ASSERT_TRUE(camera.FollowStarted());
    camera_->SetRotation(QuatFromEuler(Vec3(0.0f, 359.9f, 0.0f)));
    hero_->SetRotation(QuatFromEuler(Vec3(0.0f, 0.1f, 0.0f)));
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float yaw = camera_->EulerAngles().y;
        // The allowed arc crosses zero, hence the "or": 359.9 up to 360 and 0 up to 0.1, with 0.01
        // of slack at each end. A turn the long way would leave it at once.
        ASSERT_TRUE(yaw >= 359.89f || yaw <= 0.11f) << "yaw " << yaw << " at frame " << i;
    }
}

TEST_F(CameraTest, HeightCompressionUnderRoofs) {
    struct Case {
        float heroY;
        bool headStartLocked;  // allowUseHoverbike false: under a roof
        float lowerBy;         // how far below the plain offset the camera sits
    };
    // From 0 up to just under 14 the values follow 0.4 * (y + 1): 10 gives 4.4 and 13.9 gives
    // 5.96. At 14 the compression stops abruptly. Below zero the rule differs: nothing at -2, but
    // 4.28 at -10.
    const Case cases[] = {
        {0.0f, true, 0.4f},  {10.0f, true, 4.4f}, {13.9f, true, 5.96f}, {14.0f, true, 0.0f},
        {-2.0f, true, 0.0f}, {-10.0f, true, 4.28f}, {10.0f, false, 0.0f},
    };
    CameraController& camera = Bare();
    // Without this the three frames per case would catch the camera still on its way from the
    // previous height.
    Snap(camera);
    M::statusGame = StatusGame::play;
    Frames(10);
    ASSERT_TRUE(camera.FollowStarted());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hero at " << c.heroY);
        M::allowUseHoverbike = !c.headStartLocked;
        hero_->SetPosition(Vec3(0.0f, c.heroY, 0.0f));
        Frames(3);
        EXPECT_NEAR(camera_->Position().y, c.heroY + camera.originPoint.y - c.lowerBy, 1e-3f);
    }
    // The last case left the hero at 10 with the lock off. Locking again would lower the camera by
    // 4.4, so a plain offset here can come just from the rocket.
    M::allowUseHoverbike = false;
    M::useRocket = true;
    Frames(3);
    EXPECT_NEAR(camera_->Position().y, 10.0f + camera.originPoint.y, 1e-3f) << "no compression in flight";
}

TEST_F(CameraTest, FixedViewHoldsThenFollowsWithItsSmoothingTime) {
    CameraController& camera = Bare();
    M::statusGame = StatusGame::play;
    Frames(60);
    const Vec3 point(0.0f, 19.5f, -5.5f);
    camera.SetPointAngle(point, Vec3(25.0f, 0.0f, 0.0f), 1.5f, 1.0f);
    // 85 frames are about 1.42 s, still inside the 1.5 s hold; ten more make 1.58 s and put the
    // camera past it.
    Frames(85);
    EXPECT_EQ(camera_->Position(), point) << "held for 1.5 s";
    EXPECT_FALSE(camera.AllowFollow());
    Frames(10);
    EXPECT_TRUE(camera.AllowFollow());
    EXPECT_NE(camera_->Position(), point);
    // The last argument of SetPointAngle stays in force as the smoothing time after the hold,
    // until ResetTimeFollow brings back 0.25.
    EXPECT_EQ(camera.timeFollow, 1.0f);
    camera.ResetTimeFollow();
    EXPECT_EQ(camera.timeFollow, 0.25f);
}

TEST_F(CameraTest, TemporaryTargetLeavesThePointInPlace) {
    CameraController& camera = Bare();
    Snap(camera);
    M::statusGame = StatusGame::play;
    Frames(10);
    GameObject& chunk = world_.Create("Chunk");
    GameObject& gate = world_.Create("FollowPoint", &chunk);
    gate.SetLocalPosition(Vec3(2.0f, 1.0f, 30.0f));
    // The point is at z = 30 at this moment. Moving the chunk by -50 takes it to -20, so a camera
    // that still aims at 30 must have kept the position and not the object.
    camera.SetObjectFollowPoint(gate);
    chunk.SetPosition(Vec3(0.0f, 0.0f, -50.0f));  // the track moves on
    Frames(3);
    EXPECT_EQ(gate.Parent(), &chunk) << "the pooled item stays in its chunk";
    EXPECT_NEAR(camera_->Position().z, 30.0f + camera.originPoint.z, 1e-3f) << "follows where the point was";
    // Counted after the first call, which may have created the marker, so a second marker would
    // show as a higher number.
    const std::size_t objects = world_.ObjectCount();
    camera.SetObjectFollowPoint(gate);
    EXPECT_EQ(world_.ObjectCount(), objects) << "the marker is reused";
    camera.SetObjectFollow(hero_);
    Frames(3);
    EXPECT_NEAR(camera_->Position().z, camera.originPoint.z, 1e-3f);
}

}  // namespace
}  // namespace lw::test
