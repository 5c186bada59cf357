// Lanes, the command queue, jumps, rolls and the animation rule of the hero,
// driven on a flat bed at 60 frames per second.
#include <cmath>

#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Each test gives the hero a command, lets frames pass with Frames or FramesUntil, and then reads
// back position, status, clip and queue slot. Many checks come straight after the command, with no
// frame between, so the command itself must have made the change. Loops that move the hero call
// ReStart and run some frames before each case, so one case does not start inside the movement of
// another. Game status and tutorial step are shared state in Modules, which the tests set
// directly. This first test steps no frames itself and relies on the fixture to hand over a
// settled, running hero.
TEST_F(HeroTest, StandsOnTheBedAfterTheRunStarts) {
    EXPECT_NEAR(HeroPosition().y, 0.0f, 0.05f);
    EXPECT_TRUE(hero_->OnGround());
    EXPECT_EQ(hero_->statusHero, StatusHero::run);
    EXPECT_EQ(hero_->RunStyle(), TypeAniRun::runNormal);
}

TEST_F(HeroTest, LaneChangeLandsExactlyOnTheLaneInAboutASixthOfASecond) {
    struct Case {
        const char* name;
        bool left;
        int lane;
    };
    for (const Case c : {Case{"left", true, -1}, Case{"right", false, 1}}) {
        SCOPED_TRACE(c.name);
        hero_->ReStart();
        Frames(5);
        if (c.left) hero_->MoveLeft(true);
        else hero_->MoveRight(true);
        EXPECT_EQ(hero_->AniNow(), c.left ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight);
        // At 60 frames per second the bounds below allow about 9 to 12 frames. The lower bound
        // also fails on a count of zero, so a move that never started cannot pass.
        const int frames = FramesUntil([&] { return !hero_->MoveRunning(); }, 60);
        const double seconds = frames * kFrame;
        EXPECT_GE(seconds, 0.15);
        EXPECT_LE(seconds, 0.2);
        EXPECT_EQ(hero_->LaneOld(), c.lane);
        // Exactly: the move ends with a snap to the lane centre.
        EXPECT_EQ(HeroPosition().x, static_cast<float>(c.lane) * hero_->moveLeftRight);
        // A lane change may only move the hero sideways, so z has to stay exactly 0, not just
        // close to it.
        EXPECT_EQ(HeroPosition().z, 0.0f);
    }
}

// What waits in the single queue slot after a sequence of commands.
TEST_F(HeroTest, CommandQueue) {
    enum class Setup { standing, laneChange, airborne, rolling, bounceBack };
    struct Case {
        const char* name;
        Setup setup;
        std::vector<HeroCommand> commands;
        bool checkMoreMove;
        HeroCommand queued;
    };
    // The slot holds one command and a later one replaces it: left, then right, during a lane
    // change leaves right. In the roll row the slot must be empty after the down, whatever the up
    // before it did. The last row passes false for checkMoreMove, so the blocked command is lost
    // instead of kept.
    const Case cases[] = {
        {"free hero runs the command", Setup::standing, {HeroCommand::left}, true, HeroCommand::none},
        {"lane change queues a second lane command", Setup::laneChange, {HeroCommand::right}, true, HeroCommand::right},
        {"the latest of two commands wins", Setup::laneChange, {HeroCommand::left, HeroCommand::right}, true,
         HeroCommand::right},
        {"a roll is not blocked by a lane change", Setup::laneChange, {HeroCommand::up, HeroCommand::down}, true,
         HeroCommand::none},
        {"a jump in the air waits", Setup::airborne, {HeroCommand::up}, true, HeroCommand::up},
        {"a roll while rolling waits", Setup::rolling, {HeroCommand::down}, true, HeroCommand::down},
        {"a bounce-back blocks every command", Setup::bounceBack, {HeroCommand::up}, true, HeroCommand::up},
        {"not queued when not asked", Setup::laneChange, {HeroCommand::left}, false, HeroCommand::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero_->ReStart();
        Frames(5);
        // The setup starts an action and no frame passes before the commands below, so they meet
        // that action at its very beginning.
        switch (c.setup) {
            case Setup::standing: break;
            case Setup::laneChange: hero_->MoveLeft(true); break;
            case Setup::airborne: hero_->MoveUp(true); break;
            case Setup::rolling: hero_->MoveDown(true); break;
            case Setup::bounceBack: hero_->BackHero(1.0f); break;
        }
        for (HeroCommand command : c.commands) {
            switch (command) {
                case HeroCommand::left: hero_->MoveLeft(c.checkMoreMove); break;
                case HeroCommand::right: hero_->MoveRight(c.checkMoreMove); break;
                case HeroCommand::up: hero_->MoveUp(c.checkMoreMove); break;
                case HeroCommand::down: hero_->MoveDown(c.checkMoreMove); break;
                case HeroCommand::none: break;
            }
        }
        // Read before any frame runs, because later frames may take the command out of the slot
        // and start it.
        EXPECT_EQ(hero_->Queued(), c.queued);
        // Two seconds let the action and a queued command play out before the next case restarts
        // the hero.
        Frames(120);
    }
}

// The second jump comes five frames into the first, so it can only wait. The slot becoming empty
// marks the frame in which the waiting jump is taken, and a new rise must already be running in
// that same frame.
TEST_F(HeroTest, QueuedJumpFiresOnLanding) {
    hero_->MoveUp(true);
    Frames(5);
    hero_->MoveUp(true);
    ASSERT_EQ(hero_->Queued(), HeroCommand::up);
    const int landed = FramesUntil([&] { return hero_->Queued() == HeroCommand::none; }, 120);
    ASSERT_GT(landed, 0);
    EXPECT_TRUE(hero_->RiseRunning()) << "the queued jump starts at the landing";
}

// A queued move past the edge is dropped when its turn comes. This differs from a direct command
// given at the edge, which OutwardMoveFromTheEdgeWithoutBlockerLeavesTheLane shows going on to
// lane -2.
TEST_F(HeroTest, QueuedOutwardMoveFromTheEdgeLaneIsDropped) {
    hero_->MoveLeft(true);
    hero_->MoveLeft(true);  // queued during the first move
    ASSERT_EQ(hero_->Queued(), HeroCommand::left);
    // Half a second is time for two lane changes of at most 0.2 s each, so a second move that
    // wrongly ran would show up as x = -10.
    Frames(30);
    EXPECT_EQ(hero_->LaneOld(), -1);
    EXPECT_EQ(hero_->Queued(), HeroCommand::none);
    EXPECT_EQ(HeroPosition().x, -5.0f);
}

// Outside play a command is discarded: it starts no movement, and it does not enter the queue slot
// either.
TEST_F(HeroTest, CommandsOnlyWorkDuringPlay) {
    M::statusGame = StatusGame::over;
    hero_->MoveLeft(true);
    hero_->MoveUp(true);
    EXPECT_FALSE(hero_->MoveRunning());
    EXPECT_FALSE(hero_->RiseRunning());
    EXPECT_EQ(hero_->Queued(), HeroCommand::none);
}

TEST_F(HeroTest, JumpRisesByItsHeightHoversThenLands) {
    const float start = HeroPosition().y;
    hero_->MoveUp(true);
    EXPECT_EQ(hero_->statusHero, StatusHero::jump);
    EXPECT_FALSE(hero_->OnGround());
    float top = start;
    // The predicate does two jobs: it records the highest point, which is only seen in passing,
    // and it reports the landing. The limit of 180 frames, three seconds, keeps a hero that never
    // lands from looping forever.
    const int frames = FramesUntil(
        [&] {
            top = std::max(top, HeroPosition().y);
            return hero_->OnGround();
        },
        180);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(top - start, hero_->jumpNormalHeight, 0.01f);
    EXPECT_EQ(hero_->statusHero, StatusHero::run);
    EXPECT_FALSE(hero_->IsFalling());
    // Rise, a 0.2 s hover and the fall: about a second in the air.
    EXPECT_LT(frames * kFrame, 1.2);
}

// The rise slows per frame, not per second; the game runs at a fixed 60
// frames per second so that every jump is the same.
TEST_F(HeroTest, RiseDependsOnTheFrameRate) {
    // Gives the height gained after a number of frames of a given length. Both calls below cover
    // 0.2 s, as 12 frames of 1/60 s and as 6 frames of 1/30 s, so only the frame count differs.
    auto heightAfter = [&](int frames, double frame) {
        hero_->ReStart();
        Frames(30);
        const float start = HeroPosition().y;
        hero_->MoveUp(true);
        Frames(frames, frame);
        return HeroPosition().y - start;
    };
    const float at60 = heightAfter(12, 1.0 / 60.0);
    const float at30 = heightAfter(6, 1.0 / 30.0);
    // Repeats the rise by hand. The divisor grows by 0.01 before it is used, so it is 1.01 in the
    // first frame and 1.12 in the twelfth, and the cap of 1.5 is not reached here.
    float expected = 0.0f;
    float slow = 1.0f;
    for (int i = 0; i < 12; ++i) {
        slow = std::min(slow + 0.01f, 1.5f);
        expected += hero_->numSpeedAct * hero_->speedJumpNormal / slow * static_cast<float>(1.0 / 60.0);
    }
    EXPECT_NEAR(at60, expected, 1e-3f);
    // Six long frames bring the divisor only to 1.06, so the same 0.2 s gains more height.
    EXPECT_GT(at30, at60 + 0.01f) << "fewer frames slow the rise less";
}

// Both runs have nine live frames, three before the pause and six after. If paused frames counted,
// 120 of them would push the divisor from 1.03 to its cap of 1.5, and the last six frames would
// gain clearly less height.
TEST_F(HeroTest, PausedFramesDoNotSlowTheRise) {
    auto heightAfterRise = [&](int pausedFrames) {
        hero_->ReStart();
        Frames(30);
        const float start = HeroPosition().y;
        hero_->MoveUp(true);
        Frames(3);
        // With a time scale of zero the frames still run but no game time passes.
        world_.GetClock().SetTimeScale(0.0);
        Frames(pausedFrames);
        world_.GetClock().SetTimeScale(1.0);
        Frames(6);
        return HeroPosition().y - start;
    };
    EXPECT_FLOAT_EQ(heightAfterRise(120), heightAfterRise(0));
}

TEST_F(HeroTest, RollShrinksTheColliderUntilItsClipEnds) {
    GameObject* collider = hero_->Object().FindChild("Collider");
    ASSERT_NE(collider, nullptr);
    // Taken before the roll, so the test checks the ratio and the return to the old size, not a
    // fixed height that a template could change.
    const float standing = collider->LocalScale().y;
    hero_->MoveDown(true);
    EXPECT_TRUE(hero_->IsDown());
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::downNormal);
    EXPECT_FLOAT_EQ(collider->LocalScale().y, standing * 0.5f);
    const int frames = FramesUntil([&] { return !hero_->IsDown(); }, 120);
    ASSERT_GT(frames, 0);
    EXPECT_FLOAT_EQ(collider->LocalScale().y, standing);
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::runNormal);
}

// The rise must stop inside MoveDown itself, while the drop needs frames to show. Eight frames of
// rise come first, and the height check makes sure there is room to fall.
TEST_F(HeroTest, RollInTheAirStopsTheRiseAndSlamsDown) {
    hero_->MoveUp(true);
    Frames(8);
    const float high = HeroPosition().y;
    ASSERT_GT(high, 1.0f);
    hero_->MoveDown(true);
    EXPECT_FALSE(hero_->RiseRunning());
    Frames(3);
    EXPECT_LT(HeroPosition().y, high);
}

// No frame passes after MoveRight, so the command itself has to end the roll, not the end of the
// clip.
TEST_F(HeroTest, LaneChangeEndsARoll) {
    hero_->MoveDown(true);
    Frames(2);
    hero_->MoveRight(true);
    EXPECT_FALSE(hero_->IsDown());
}

TEST_F(HeroTest, AnimationRuleSpeedAndCap) {
    struct Case {
        const char* name;
        float more, add, cap, speed;
    };
    // Speed is more times numSpeedAni plus add, then limited by cap; -1 stands for no cap. The
    // first row gives 1.75 * 1 + 0.25 = 2, and the second is held at 1.5.
    const Case cases[] = {
        {"factor times base plus add", 1.75f, 0.25f, -1.0f, 1.75f * 1.0f + 0.25f},
        {"capped", 2.0f, 0.0f, 1.5f, 1.5f},
        {"cap above the speed does nothing", 1.0f, 0.0f, 3.0f, 1.0f},
    };
    // Pins the base speed, so the expected numbers do not depend on the tuning or on how far the
    // run has gone.
    hero_->numSpeedAni = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero_->CallAniNew("hero_jump", TypeAniRun::jumpNormal, false, c.more, c.add, c.cap);
        auto* player = hero_->Object().FindChild("Model")->GetBehaviour<AnimationPlayer>();
        EXPECT_FLOAT_EQ(player->Player().Speed("hero_jump"), c.speed);
        EXPECT_EQ(hero_->AniNow(), TypeAniRun::jumpNormal);
    }
    // The clip type must not be recorded before the clip is found: AniNow still shows jumpNormal
    // from the loop, not dieFront.
    hero_->CallAniNew("no_such_clip", TypeAniRun::dieFront, false, 1, 0, -1);
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::jumpNormal) << "a missing clip changes nothing";
}

TEST_F(HeroTest, OutwardMoveFromTheEdgeWithoutBlockerLeavesTheLane) {
    hero_->MoveLeft(true);
    // 20 frames finish the first move, so the second command is direct and not queued, which is
    // what lets it pass the edge.
    Frames(20);
    hero_->MoveLeft(true);
    Frames(30);
    EXPECT_EQ(hero_->LaneOld(), -2);
    EXPECT_EQ(HeroPosition().x, -10.0f);
    EXPECT_EQ(M::statusGame, StatusGame::play) << "x = -10 is still inside the world";
}

TEST_F(HeroTest, LeavingTheWorldEndsTheRunWithoutARoomManager) {
    hero_->Object().SetPosition(Vec3(0.0f, -60.0f, 0.0f));
    // One frame is enough for the hero to notice that it is outside the world and end the run.
    Frames(1);
    EXPECT_EQ(M::statusGame, StatusGame::over);
    EXPECT_TRUE(lifecycle_.RunBanked()) << "game over";
}

TEST_F(HeroTest, TutorialAdvancesOnlyOnItsOwnCommand) {
    struct Case {
        HeroCommand command;
        int stepBefore;
        int stepAfter;
    };
    // Steps 0 to 3 wait for left, right, up and down in that order. The matching command adds one,
    // and another leaves the step alone: right at step 0 stays 0, left at step 2 stays 2.
    const Case cases[] = {
        {HeroCommand::left, 0, 1},  {HeroCommand::right, 0, 0}, {HeroCommand::right, 1, 2},
        {HeroCommand::up, 2, 3},    {HeroCommand::left, 2, 2},  {HeroCommand::down, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.stepBefore << " command " << static_cast<int>(c.command));
        hero_->ReStart();
        Frames(30);
        // Set after the restart and the settling frames, so the command is the first thing that
        // meets this step.
        M::gameGuide = "YES";
        M::stepGuide = c.stepBefore;
        switch (c.command) {
            case HeroCommand::left: hero_->MoveLeft(true); break;
            case HeroCommand::right: hero_->MoveRight(true); break;
            case HeroCommand::up: hero_->MoveUp(true); break;
            case HeroCommand::down: hero_->MoveDown(true); break;
            case HeroCommand::none: break;
        }
        EXPECT_EQ(M::stepGuide, c.stepAfter);
        // The guide goes off first, so the movement plays out over the next 90 frames without it.
        M::gameGuide = "NO";
        Frames(90);
    }
}

// With no head starts left there is nothing more to teach after the hoverboard, so a single
// UseSkis call moves the step from 4 to 5 and also switches the guide off.
TEST_F(HeroTest, TutorialHoverboardStepEndsTheGuideWithoutHeadStarts) {
    M::gameGuide = "YES";
    M::stepGuide = 4;
    M::totalHeadStart = 0;
    hero_->UseSkis();
    EXPECT_EQ(M::stepGuide, 5);
    EXPECT_EQ(M::gameGuide, "NO");
}

}  // namespace
}  // namespace lw::test
