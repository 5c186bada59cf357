// What contacts do to the run: the outcome table of obstacle kind and side,
// real hits through the physics, the chaser stage and the bounce-back's
// overlap list.
#include "game/core/scene_ports.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Checks what a contact does to the run, from a direct call with a chosen side up to boxes that
// meet in the physics. The table test hands sides to HandleContactSide and compares game status,
// hero status, chaser stage, bounce-back and wall ride. Later tests step frames to follow what
// comes after: the bounce-back to the lane, the chaser's timer, the delayed save-me offer, revival
// and the board. Much of this state lives in the static Modules fields, so tests that loop over
// cases must restart the run between them.
enum class Before { running, bouncingBack, onBoard, inTutorial, inFlight };

// The chaser stage falls from 2 to 1 on a stumble and to 0 on a capture. A wall ride is 1 with the
// wall on the left, 2 on the right and 0 when there is none.
struct Outcome {
    StatusGame game;
    StatusHero hero;
    int distanceEnemy;
    bool bounceBack;
    int wallRide;
};

struct ContactCase {
    const char* name;
    ObstacleSpec obstacle;
    // False puts a plain box on the barrier layer without BarrierInformation; a head-on contact
    // with it leaves the run going.
    bool hasBarrier;
    TypeCollider side;
    // State set up after the restart and before the contact, since the same side can stumble,
    // crash or do nothing depending on it.
    Before before;
    int distanceBefore;
    Outcome expected;
};

class HeroContactTest : public HeroTest {
protected:
    // Clears the Modules fields that an earlier case may have changed, restarts the hero and gives
    // it half a second to settle. The chaser stage is set last, so that the case starts from
    // exactly this value whatever the restart and the frames did to it.
    void Restart(int distance) {
        M::statusGame = StatusGame::play;
        M::useSkis = M::useRocket = false;
        M::gameGuide = "NO";
        M::speedAddMoreUse = 1.0f;
        hero_->ReStart();
        Frames(30);
        M::distanceEnemy = distance;
    }
};

// The side is passed in and not worked out from the boxes, so these rows cover the outcome rules
// alone. For example, a left hit at stage 2 stumbles to stage 1 with a bounce-back, while the same
// hit at stage 1 ends the run as a capture.
TEST_F(HeroContactTest, OutcomeByObstacleKindAndSide) {
    const ObstacleSpec normal{};
    ObstacleSpec frontFall;
    frontFall.typeFalling = TypeFalling::front;
    ObstacleSpec sceneFall;
    sceneFall.typeFalling = TypeFalling::backScene;
    ObstacleSpec caught;
    caught.typeFalling = TypeFalling::policeCatch;
    ObstacleSpec rideable;
    rideable.supportSkis = true;
    const StatusGame play = StatusGame::play;
    const StatusGame over = StatusGame::over;
    const ContactCase cases[] = {
        {"side hit stumbles", normal, true, TypeCollider::left, Before::running, 2, {play, StatusHero::run, 1, true, 0}},
        {"either side", normal, true, TypeCollider::right, Before::running, 2, {play, StatusHero::run, 1, true, 0}},
        {"side hit at stage 1 is a capture", normal, true, TypeCollider::left, Before::running, 1,
         {over, StatusHero::fallC, 0, true, 0}},
        {"head-on crashes by its fall kind", normal, true, TypeCollider::front, Before::running, 2,
         {over, StatusHero::fallA, 2, true, 0}},
        {"front fall", frontFall, true, TypeCollider::front, Before::running, 2, {over, StatusHero::fallA, 2, true, 0}},
        {"thrown at the screen", sceneFall, true, TypeCollider::front, Before::running, 2,
         {over, StatusHero::fallB, 2, true, 0}},
        {"caught", caught, true, TypeCollider::front, Before::running, 2, {over, StatusHero::fallC, 0, true, 0}},
        {"head-on without obstacle data", normal, false, TypeCollider::front, Before::running, 2,
         {play, StatusHero::run, 2, false, 0}},
        {"slow-down stumbles in place", normal, true, TypeCollider::slower, Before::running, 2,
         {play, StatusHero::run, 1, false, 0}},
        {"ground", normal, true, TypeCollider::bottom, Before::running, 2, {play, StatusHero::run, 2, false, 0}},
        {"side hit during a bounce-back", normal, true, TypeCollider::right, Before::bouncingBack, 2,
         {over, StatusHero::fallB, 2, true, 0}},
        {"board rides a rideable wall on the left", rideable, true, TypeCollider::left, Before::onBoard, 2,
         {play, StatusHero::run, 2, false, 1}},
        {"and on the right", rideable, true, TypeCollider::right, Before::onBoard, 2,
         {play, StatusHero::run, 2, false, 2}},
        {"board absorbs a head-on hit", normal, true, TypeCollider::front, Before::onBoard, 2,
         {play, StatusHero::run, 2, false, 0}},
        {"board is lost instead of a capture", normal, true, TypeCollider::left, Before::onBoard, 1,
         {play, StatusHero::run, 2, true, 0}},
        {"tutorial stumble only bounces", normal, true, TypeCollider::left, Before::inTutorial, 2,
         {play, StatusHero::run, 2, true, 0}},
        {"flights pass through", normal, true, TypeCollider::left, Before::inFlight, 2,
         {play, StatusHero::run, 2, false, 0}},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.distanceBefore);
        // The obstacle stands at x 20, far from the lanes at -5, 0 and 5, so the physics adds no
        // contact of its own to the one handed over below.
        GameObject& other = c.hasBarrier ? Obstacle(20.0f, 0.0f, Vec3(1.0f), c.obstacle)
                                         : Box("Plain", Vec3(20.0f, 0.5f, 0.0f), Vec3(1.0f), kLayerBarrier);
        switch (c.before) {
            case Before::running: break;
            // A bounce-back must already run when the side hit comes: that turns a stumble into a
            // crash, with the chaser stage left at 2.
            case Before::bouncingBack: hero_->BackHero(1.0f); break;
            case Before::onBoard: M::useSkis = true; break;
            case Before::inTutorial: M::gameGuide = "YES"; break;
            case Before::inFlight: M::useRocket = true; break;
        }
        hero_->HandleContactSide(c.side, other);
        EXPECT_EQ(M::statusGame, c.expected.game);
        EXPECT_EQ(hero_->statusHero, c.expected.hero);
        EXPECT_EQ(M::distanceEnemy, c.expected.distanceEnemy);
        EXPECT_EQ(hero_->BackRunning(), c.expected.bounceBack);
        EXPECT_EQ(hero_->WallRide(), c.expected.wallRide);
        // The world is shared by the rows, so the box has to go before the next restart.
        world_.Destroy(&other);
        Frames(1);
    }
}

// Goes through the physics: the train spans x 3.2 to 6.8, so a move from lane 0 toward x 5 meets
// its left face on the way. The hero stumbles, returns to x 0, and the chaser comes one stage
// closer for a while.
TEST_F(HeroContactTest, SideHitOnATrainStumblesAndBouncesBackToTheLane) {
    M::distanceEnemy = 2;
    Obstacle(5.0f, 0.0f, Vec3(3.6f, 4.5f, 40.0f));
    hero_->MoveRight(true);
    // FramesUntil returns -1 when the limit runs out, which is why the result is checked to be
    // above 0.
    const int hit = FramesUntil([&] { return hero_->BackRunning(); }, 30);
    ASSERT_GT(hit, 0) << "the hero never touched the train's side";
    EXPECT_EQ(hero_->LastContactSide(), TypeCollider::right);
    EXPECT_EQ(M::distanceEnemy, 1);
    EXPECT_EQ(M::speedAddMoreUse, M::speedSlowCollider) << "the track stands still during the bounce-back";
    EXPECT_EQ(M::statusGame, StatusGame::play);
    ASSERT_GT(FramesUntil([&] { return !hero_->BackRunning(); }, 120), 0);
    // Exact equality holds because the bounce-back ends on the lane centre and not merely near it.
    EXPECT_EQ(HeroPosition().x, 0.0f);
    EXPECT_EQ(hero_->LaneOld(), 0);
    EXPECT_EQ(M::speedAddMoreUse, 1.0f);
    // The chaser drops back a stage once its timer has run.
    Frames(static_cast<int>(M::timeFarEnemy * 60) + 10);
    // The wait was timeFarEnemy seconds at 60 frames each plus 10 to spare, counted from the end
    // of the bounce-back and so later than the hit.
    EXPECT_EQ(M::distanceEnemy, 2);
}

// The first hit takes the chaser from 2 to 1. Half a second after the bounce-back the stage is
// still 1, so the second hit takes it to 0 and ends the run.
TEST_F(HeroContactTest, SecondSideHitWithinTheWindowIsACapture) {
    M::distanceEnemy = 2;
    Obstacle(5.0f, 0.0f, Vec3(3.6f, 4.5f, 40.0f));
    hero_->MoveRight(true);
    // Both conditions are needed: before the hit no bounce-back runs either, and just after it the
    // stage is already 1 while the hero is still on its way back.
    ASSERT_GT(FramesUntil([&] { return !hero_->BackRunning() && M::distanceEnemy == 1; }, 120), 0);
    Frames(30);
    hero_->MoveRight(true);
    ASSERT_GT(FramesUntil([&] { return M::statusGame == StatusGame::over; }, 60), 0);
    EXPECT_EQ(M::distanceEnemy, 0);
    EXPECT_EQ(hero_->statusHero, StatusHero::fallC);
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::dieCatch);
    // 120 frames are 2 s, short of the 3 s delay; the 70 that follow make 190, about 3.2 s, and
    // pass it.
    Frames(2 * 60);
    EXPECT_FALSE(lifecycle_.Offer().IsOpen()) << "the capture waits 3 s before the offer";
    Frames(70);
    EXPECT_TRUE(lifecycle_.Offer().IsOpen());
}

// The blocker's inner face is at x -8. An outward move from the edge lane aims at x -10, meets
// that face and returns the hero to lane -1 at x -5.
TEST_F(HeroContactTest, OutwardMoveBouncesOffTheSideBlocker) {
    M::distanceEnemy = 2;
    ObstacleSpec wall;
    wall.isWallLeft = true;
    wall.neverDestroy = true;
    Obstacle(-8.5f, 0.0f, Vec3(1.0f, 6.0f, 400.0f), wall);
    hero_->MoveLeft(true);
    // Lets the first lane change finish, so that the second command starts from lane -1.
    Frames(20);
    hero_->MoveLeft(true);
    ASSERT_GT(FramesUntil([&] { return hero_->BackRunning(); }, 30), 0);
    EXPECT_EQ(hero_->LastContactSide(), TypeCollider::left);
    ASSERT_GT(FramesUntil([&] { return !hero_->BackRunning(); }, 120), 0);
    EXPECT_EQ(HeroPosition().x, -5.0f);
    EXPECT_EQ(hero_->LaneOld(), -1);
    EXPECT_EQ(M::statusGame, StatusGame::play);
}

// A low barrier coming at top speed: cleared by a jump, a crash without one.
TEST_F(HeroContactTest, LowBarrierJumpedOrHit) {
    // At 30 units a second the barrier moves half a unit per frame. It passes the trigger depth of
    // 0.2 * 30 + 0.9 = 6.9 after about 11 frames from z 12.
    constexpr float kSpeed = 30.0f;
    for (const bool jump : {true, false}) {
        SCOPED_TRACE(jump ? "jumped" : "not jumped");
        Restart(2);
        GameObject& barrier = Obstacle(0.0f, 12.0f, Vec3(3.8f, 1.5f, 0.4f));
        barrier.AddBehaviour<Conveyor>(kSpeed);
        // Jump when the barrier is a fifth of a second away.
        ASSERT_GT(FramesUntil([&] { return barrier.Position().z < 0.2f * kSpeed + 0.9f; }, 60), 0);
        if (jump) hero_->MoveUp(true);
        // One second carries the barrier 30 units, well past the hero, so surviving means that it
        // was really cleared.
        Frames(60);
        EXPECT_EQ(M::statusGame, jump ? StatusGame::play : StatusGame::over);
        if (!jump) {
            EXPECT_EQ(hero_->LastContactSide(), TypeCollider::front);
            EXPECT_EQ(hero_->statusHero, StatusHero::fallA);
        }
        world_.Destroy(&barrier);
        Frames(1);
    }
}

// The box is centred at height 2.9 and is 1.4 tall, so its underside is at 2.2. The roll is
// started while the barrier is still nearly 4 units away, and 40 frames at a third of a unit each
// then take it past the hero.
TEST_F(HeroContactTest, HighBarrierRolledUnderOrHit) {
    constexpr float kSpeed = 20.0f;
    for (const bool roll : {true, false}) {
        SCOPED_TRACE(roll ? "rolled" : "not rolled");
        Restart(2);
        // Its bottom clears a rolling hero and not a standing one.
        GameObject& barrier = Box("High", Vec3(0.0f, 2.9f, 12.0f), Vec3(3.8f, 1.4f, 0.4f), kLayerBarrier);
        // Box adds no barrier data, and without it a head-on contact would not end the run.
        barrier.AddBehaviour<BarrierInformation>();
        barrier.AddBehaviour<Conveyor>(kSpeed);
        ASSERT_GT(FramesUntil([&] { return barrier.Position().z < 4.0f; }, 60), 0);
        if (roll) hero_->MoveDown(true);
        Frames(40);
        EXPECT_EQ(M::statusGame, roll ? StatusGame::play : StatusGame::over);
        world_.Destroy(&barrier);
        Frames(1);
    }
}

// A crash also starts a bounce-back, which looks through the collected overlaps. A box left in
// that list must not turn the crash into another one or keep the offer from opening.
TEST_F(HeroContactTest, CrashHandsOverToTheSaveMeOfferOnce) {
    M::distanceEnemy = 2;
    // A stale overlap list that holds a box the hero is inside; not solid
    // for the hero, so that the physics does not push it out first.
    physics_.Layers().SetCollides(kLayerBarrier, kLayerHero, false);
    GameObject& box = Obstacle(0.0f, 0.0f, Vec3(2.0f, 4.0f, 2.0f));
    // Has to come before the crash, so that the list already holds the box when the bounce-back
    // begins.
    hero_->GetCollWhenBack();
    hero_->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(M::statusGame, StatusGame::over);
    Frames(5 * 60);
    EXPECT_TRUE(lifecycle_.Offer().IsOpen());
    EXPECT_EQ(hero_->statusHero, StatusHero::fallA) << "nothing in the list may crash the hero again";
    world_.Destroy(&box);
}

// Covers two rules for the overlap list: an entry that has become inactive is ignored, and the
// entries do not survive the end of a bounce-back. The box spans x -0.5 to 4.5, so a return from x
// 2 to lane 0 stays in its range all the way.
TEST_F(HeroContactTest, BounceBackSkipsInactiveCollidersAndForgetsTheList) {
    M::distanceEnemy = 2;
    GameObject& hidden = Obstacle(2.0f, 0.0f, Vec3(5.0f, 4.0f, 4.0f));
    hero_->GetCollWhenBack();
    // Hidden after the list was gathered; done earlier, it would not test an inactive entry.
    hidden.SetActive(false);
    // Starts off the lane centre so that the bounce-back has a distance to cover, and returns the
    // frames it took, or -1 if it did not end within two seconds.
    auto bounceFrom = [&](float x) {
        hero_->Object().SetPosition(Vec3(x, HeroPosition().y, 0.0f));
        hero_->BackHero(1.0f);
        return FramesUntil([&] { return !hero_->BackRunning(); }, 120);
    };
    ASSERT_GT(bounceFrom(2.0f), 0);
    EXPECT_EQ(M::statusGame, StatusGame::play) << "an inactive collider is no obstacle";
    // Shown again where the hero passes, but not solid for it: only a stale
    // list entry could still make it a crash.
    physics_.Layers().SetCollides(kLayerBarrier, kLayerHero, false);
    hidden.SetActive(true);
    ASSERT_GT(bounceFrom(2.0f), 0);
    EXPECT_EQ(M::statusGame, StatusGame::play) << "the list is forgotten once a bounce-back is done";
}

TEST_F(HeroContactTest, CrashOpensTheLifecycleSaveMeOffer) {
    // Created inactive, so that finding it active at the end shows that opening the offer switched
    // it on.
    GameObject& box = world_.Create("SaveMe");
    box.SetActive(false);
    M::mesSaveMeBox = box.Ref();
    hero_->ColliderWithBarrier(TypeFalling::back);
    // 50 frames are about 0.83 s and the next 15 bring it to 1.08 s, so the two checks sit on
    // either side of the 1 s delay.
    Frames(50);
    EXPECT_FALSE(lifecycle_.Offer().IsOpen()) << "a back fall waits 1 s";
    Frames(15);
    EXPECT_TRUE(lifecycle_.Offer().IsOpen());
    EXPECT_TRUE(box.ActiveSelf());
}

// A race's run ends through its room, which tells the opponent: a crash and
// leaving the world both leave it, with no offer and no game-over pages.
TEST_F(HeroContactTest, InARaceTheRunsEndLeavesTheRoom) {
    int leaves = 0;
    // Stands in for the room: the lambda counts calls in a local variable, so the port must not be
    // called after this test returns.
    OpenScenePorts(world_).cancelRoom = [&leaves] { ++leaves; };
    GameObject& box = world_.Create("SaveMe");
    box.SetActive(false);
    M::mesSaveMeBox = box.Ref();
    M::startViewOnline = true;
    hero_->ColliderWithBarrier(TypeFalling::back);
    // Longer than the 1 s that a back fall waits, so an offer opened by mistake would be seen.
    Frames(70);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(lifecycle_.Offer().IsOpen());
    EXPECT_FALSE(box.ActiveSelf());

    // The crash has ended the run; putting it back in play lets the second ending be counted on
    // its own.
    M::statusGame = StatusGame::play;
    hero_->ReStart();
    Frames(5);
    // Moves the hero to the edge of the 40 wide bed, far outside the lanes, and one frame is
    // enough to end the run.
    hero_->Object().SetPosition(Vec3(20.0f, hero_->Object().Position().y, 0.0f));
    Frames(1);
    EXPECT_EQ(leaves, 2);
    EXPECT_EQ(M::statusGame, StatusGame::over);
    EXPECT_TRUE(M::startViewOnline) << "the race's result still shows";
    EXPECT_FALSE(lifecycle_.RunBanked()) << "only the race's result dialog banks the run";
}

// The crash comes four frames into a lane change, and the revival half a second later, while the
// offer is still pending. ReStart has to drop that offer as well as the fall, the bounce-back and
// the unfinished change, or one of them would leak into the new run.
TEST_F(HeroContactTest, RevivalRestartsTheHeroAndDropsThePendingOffer) {
    hero_->MoveRight(true);
    Frames(4);
    hero_->ColliderWithBarrier(TypeFalling::backScene);
    Frames(30);
    M::statusGame = StatusGame::play;  // what the paid revival does to the state
    hero_->ReStart();
    Frames(3 * 60);
    EXPECT_FALSE(lifecycle_.Offer().IsOpen());
    EXPECT_EQ(hero_->statusHero, StatusHero::run);
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::runNormal);
    EXPECT_FALSE(hero_->BackRunning());
    EXPECT_EQ(HeroPosition().x, 0.0f);
    hero_->MoveLeft(true);
    EXPECT_TRUE(hero_->MoveRunning()) << "commands work again";
}

// The contact costs the board and not the run, and obstacles ahead are switched off up to a
// distance. The box at z 40 is within the 78 units and goes, the one at z 200 stays, and the wall
// is in range but kept by neverDestroy.
TEST_F(HeroContactTest, BoardAbsorbsAHitAndClearsTheWay) {
    M::useSkis = true;
    GameObject& hit = Obstacle(0.0f, 3.0f, Vec3(3.6f, 1.5f, 0.4f));
    GameObject& farther = Obstacle(5.0f, 40.0f, Vec3(3.6f, 4.5f, 10.0f));
    ObstacleSpec side;
    side.neverDestroy = true;
    GameObject& wall = Obstacle(-8.5f, 0.0f, Vec3(1.0f, 6.0f, 100.0f), side);
    GameObject& beyond = Obstacle(0.0f, 200.0f, Vec3(3.6f, 1.5f, 0.4f));
    Frames(1);
    hero_->HandleContactSide(TypeCollider::front, hit);
    EXPECT_EQ(M::statusGame, StatusGame::play);
    EXPECT_FALSE(hit.ActiveSelf());
    EXPECT_FALSE(farther.ActiveSelf());
    EXPECT_TRUE(wall.ActiveSelf()) << "side blockers are never removed";
    EXPECT_TRUE(beyond.ActiveSelf()) << "78 units at the start speed";
}

// A front crash normally gives fallA and ends the run, so fallB together with the stop status
// shows that the crash was not applied.
TEST_F(HeroContactTest, StopAtTheEndOfARaceIgnoresCrashes) {
    hero_->SetStopGame();
    EXPECT_EQ(M::statusGame, StatusGame::stop);
    hero_->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(M::statusGame, StatusGame::stop);
    EXPECT_EQ(hero_->statusHero, StatusHero::fallB);
}

// A board ride along a wall freezes a lane change toward it and swallows lane
// commands toward the wall; it ends at the top of its jump or with a roll,
// each bouncing back to the lane, or when a lane change away from it arrives.
TEST_F(HeroContactTest, WallRideAndItsEnds) {
    ObstacleSpec rideable;
    rideable.supportSkis = true;
    struct Case {
        const char* name;
        bool duringLaneChange;  // toward the wall; otherwise standing off the lane centre
        HeroCommand command;    // given during the ride; none waits for the top
        bool bounceBack;        // once the ride is over
        bool rolling;
        int lane;
    };
    const Case cases[] = {
        {"top of the ride's jump", false, HeroCommand::none, true, false, 0},
        {"roll", false, HeroCommand::down, true, true, 0},
        {"lane change away from the wall", false, HeroCommand::right, false, false, 1},
        {"top of a ride that froze a lane change", true, HeroCommand::none, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(2);
        M::useSkis = true;
        // The wall is not beside the hero; the ride begins from the contact handed over below.
        GameObject& wall = Obstacle(20.0f, 0.0f, Vec3(1.0f), rideable);
        if (c.duringLaneChange) {
            // Three frames leave the hero between lanes 0 and -1, so the ride has an unfinished
            // change to freeze. The case then expects the hero back in lane 0.
            hero_->MoveLeft(true);
            Frames(3);
        } else {
            // Off the lane centre, so that a bounce-back has a way to go.
            hero_->Object().SetPosition(Vec3(1.0f, HeroPosition().y, 0.0f));
        }
        hero_->HandleContactSide(TypeCollider::left, wall);
        ASSERT_EQ(hero_->WallRide(), 1);
        EXPECT_TRUE(hero_->RiseRunning()) << "the ride is a jump along the wall";
        // Compared exactly two frames later, so even a small sideways drift fails.
        const float rideX = HeroPosition().x;
        Frames(2);
        EXPECT_EQ(HeroPosition().x, rideX) << "nothing moves the hero sideways during the ride";
        hero_->MoveLeft(true);
        EXPECT_FALSE(hero_->MoveRunning()) << "a command toward the wall is swallowed";
        // Swallowed means dropped: a queued command would still run once the ride is over.
        EXPECT_EQ(hero_->Queued(), HeroCommand::none);
        if (c.command == HeroCommand::down) hero_->MoveDown(true);
        if (c.command == HeroCommand::right) hero_->MoveRight(true);
        // A command may end the ride at once. In that case no frame is stepped, so the checks
        // below see the state right after the command.
        if (hero_->WallRide() != 0) {
            ASSERT_GT(FramesUntil([&] { return hero_->WallRide() == 0; }, 120), 0);
        }
        EXPECT_EQ(hero_->BackRunning(), c.bounceBack);
        EXPECT_EQ(hero_->IsDown(), c.rolling);
        // Both kinds of sideways motion must be over before the lane is read, because one row ends
        // in a lane change and the others in a bounce-back.
        ASSERT_GT(FramesUntil([&] { return !hero_->BackRunning() && !hero_->MoveRunning(); }, 120), 0);
        EXPECT_EQ(hero_->LaneOld(), c.lane);
        EXPECT_EQ(HeroPosition().x, static_cast<float>(c.lane) * hero_->moveLeftRight);
        EXPECT_EQ(M::statusGame, StatusGame::play);
        world_.Destroy(&wall);
        Frames(90);
    }
}

}  // namespace
}  // namespace lw::test
