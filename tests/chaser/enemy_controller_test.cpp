// The chaser: its replay comes back exactly timeDelayFollow physics steps
// late, it drops back and comes near with the stage, and a capture brings it
// into the hero's lane with its attack clip.
#include <algorithm>
#include <fstream>

#include "engine/core/prefab.h"
#include "tests/chaser/chaser_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Runs after the chaser in each physics step (made later), so it sees the
// hero position the chaser recorded in that step and the target it chose.
class StepRecorder : public Behaviour {
public:
    // Both objects are held by reference, so they must outlive the recorder's last physics step.
    StepRecorder(const EnemyController& chaser, const HeroController& hero) : chaser_(chaser), hero_(hero) {}
    void FixedUpdate() override {
        // The four lists grow together, one entry per physics step, so an index k means the same
        // step in all of them.
        hero.push_back(hero_.Object().Position());
        heroStatus.push_back(hero_.statusHero);
        target.push_back(chaser_.PointNewEnemy());
        replayed.push_back(chaser_.RunAniNow());
    }
    std::vector<Vec3> hero, target;
    std::vector<StatusHero> heroStatus, replayed;

private:
    const EnemyController& chaser_;
    const HeroController& hero_;
};

class ChaserReplayTest : public ChaserTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChaserReplayTest, ReplaysTheHerosMovesExactlyTheDelayLate) {
    const int delay = GetParam();
    chaser_->timeDelayFollow = delay;
    // The fixture has already restarted the chaser with its former delay, so the restart is
    // repeated to begin the replay with the new one.
    chaser_->ReStart(false);
    // Taken before the hero moves: the chaser keeps this starting distance, and each target is an
    // earlier hero position minus it.
    const Vec3 offset = hero_->Object().Position() - chaser_->Object().Position();
    auto& rec = world_.Create("Recorder").AddBehaviour<StepRecorder>(*chaser_, *hero_);
    // Lane changes and a jump give a path that differs from step to step.
    hero_->MoveLeft(false);
    Frames(20);
    hero_->MoveUp(false);
    Frames(15);
    hero_->MoveRight(false);
    Frames(40);
    // Guarantees that more than 20 steps are compared: a delay of 25 needs over 45 recorded steps.
    ASSERT_GT(rec.hero.size(), static_cast<std::size_t>(delay) + 20);
    bool moved = false, jumped = false;
    for (std::size_t k = static_cast<std::size_t>(delay); k < rec.hero.size(); ++k) {
        // With a delay of 10, the target chosen in step 30 is checked against the hero's place in
        // step 20.
        const Vec3& then = rec.hero[k - static_cast<std::size_t>(delay)];
        // Equality is exact because the replay must return stored positions, not approximate them.
        // z is not compared, as the chaser's depth is set by its near and far points instead of by
        // the path.
        ASSERT_EQ(rec.target[k].x, then.x - offset.x) << "step " << k;
        ASSERT_EQ(rec.target[k].y, then.y - offset.y) << "step " << k;
        ASSERT_EQ(rec.replayed[k], rec.heroStatus[k - static_cast<std::size_t>(delay)]) << "step " << k;
        moved = moved || then.x != rec.hero.front().x;
        jumped = jumped || rec.heroStatus[k - static_cast<std::size_t>(delay)] == StatusHero::jump;
    }
    EXPECT_TRUE(moved && jumped) << "the path never changed lane or jumped; the check proves nothing";
    // Before the delay has passed the chaser keeps the place it was given.
    for (int k = 0; k + 1 < delay; ++k) EXPECT_EQ(rec.target[static_cast<std::size_t>(k)], rec.target.front());
}

// 1 is the edge case: no step comes before the first replayed one, so the closing loop of the test
// runs zero times. With 10 it checks steps 0 to 8.
INSTANTIATE_TEST_SUITE_P(Delays, ChaserReplayTest, ::testing::Values(1, 10, 25));

TEST_F(ChaserTest, ReplayStandsStillOnTheMenuAndWhilePaused) {
    const Vec3 before = chaser_->PointNewEnemy();
    // Gives the hero a move to make, so that a replay running in one of these states would have
    // something to show.
    hero_->MoveLeft(false);
    for (StatusGame state : {StatusGame::menu, StatusGame::start, StatusGame::pause}) {
        M::statusGame = state;
        Frames(30);
        EXPECT_EQ(chaser_->PointNewEnemy(), before) << "state " << static_cast<int>(state);
    }
    // Back in play, the state no longer holds the replay, so the zero time scale has to do it
    // alone.
    M::statusGame = StatusGame::play;
    world_.GetClock().SetTimeScale(0.0);
    Frames(30);
    EXPECT_EQ(chaser_->PointNewEnemy(), before) << "time scale 0";
}

TEST_F(ChaserTest, DropsBackAfterTimeFarEnemyAndHidesOnArrival) {
    EXPECT_EQ(ChaserZ(), chaser_->pointZNear);
    EXPECT_TRUE(chaser_->MeshShown());
    // The hero's restart scheduled the stage timer; the fixture has used 31 frames of it.
    Frames(static_cast<int>(M::timeFarEnemy * 60) - 40);
    EXPECT_EQ(M::distanceEnemy, 1);
    EXPECT_EQ(ChaserZ(), chaser_->pointZNear);
    ASSERT_GT(FramesUntil([] { return M::distanceEnemy == 2; }, 30), 0);
    // The chaser notices the new stage in its own update, which may come a frame after the change.
    Frames(1);
    EXPECT_EQ(ChaserSounds(), std::vector<AudioClipHandle>{M::audioPoFar});
    EXPECT_TRUE(chaser_->MeshShown()) << "hidden only once it has arrived";
    const float speed = static_cast<float>(chaser_->speedMoveNearFar) * M::speedGame;
    // Near is the greater z, so the distance is positive. The time is distance over speed, with
    // the game speed as a factor.
    const float seconds = (chaser_->pointZNear - chaser_->pointZFar) / speed;
    // Stops a few frames short of arrival, where the chaser must still be visible; the five frames
    // after that carry it over the end and hide it.
    Frames(static_cast<int>(seconds * 60) - 3);
    EXPECT_GT(ChaserZ(), chaser_->pointZFar);
    EXPECT_TRUE(chaser_->MeshShown());
    Frames(5);
    EXPECT_EQ(ChaserZ(), chaser_->pointZFar);
    EXPECT_FALSE(chaser_->MeshShown());
    EXPECT_FALSE(chaser_->MoveNearFarRunning());
}

TEST_F(ChaserTest, StageChangesMoveTheChaser) {
    // The hero's stage timer would otherwise change distanceEnemy in the middle of a case.
    hero_->CancelInvoke("UpdateFarEnemy");
    struct Case {
        const char* name;
        int from, to;
        std::vector<AudioClipHandle> sounds;
        bool shownAtOnce;
        bool endsNear;
        bool shownAtEnd;
    };
    const Case cases[] = {
        {"closing in from far", 2, 1, {M::audioPoNear}, true, true, true},
        {"dropping back from near", 1, 2, {M::audioPoFar}, true, false, false},
        {"caught: no move, no sound", 1, 0, {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M::distanceEnemy = c.from;
        // Placed twice on purpose. The two frames let the chaser take in the new stage, which may
        // start a move of its own; the second call puts it at rest again, as the assertion below
        // confirms.
        chaser_->SetNearFarPoint(false);
        Frames(2);  // the chaser reacts to the stage it was placed at
        chaser_->SetNearFarPoint(false);
        ASSERT_FALSE(chaser_->MoveNearFarRunning());
        // Drops sounds caused by the preparation, so that what follows belongs to the tested
        // change alone.
        ChaserSounds().clear();
        M::distanceEnemy = c.to;
        Frames(1);
        EXPECT_EQ(ChaserSounds(), c.sounds);
        EXPECT_EQ(chaser_->MeshShown(), c.shownAtOnce);
        Frames(120);
        EXPECT_EQ(ChaserZ(), c.endsNear ? chaser_->pointZNear : chaser_->pointZFar);
        EXPECT_EQ(chaser_->MeshShown(), c.shownAtEnd);
        // Brings the chaser back to the near stage and lets it settle for 2 s, so each case starts
        // from the same state.
        M::distanceEnemy = 1;
        Frames(120);
    }
}

TEST_F(ChaserTest, TwoStumblesWithinTheWindowEndInACapture) {
    // The hero's timer has to run out first: the capture is tested from the far stage, with the
    // chaser hidden.
    Frames(static_cast<int>(M::timeFarEnemy * 60));
    ASSERT_EQ(M::distanceEnemy, 2);
    Frames(90);
    ASSERT_FALSE(chaser_->MeshShown());
    Obstacle(5.0f, 0.0f, Vec3(3.6f, 4.5f, 40.0f));
    hero_->MoveRight(true);
    ASSERT_GT(FramesUntil([&] { return !hero_->BackRunning() && M::distanceEnemy == 1; }, 120), 0);
    EXPECT_TRUE(chaser_->MeshShown()) << "the chaser comes into view as it closes in";
    // Half a second on, the stage is still 1, so the second stumble takes it to 0. At stage 2 a
    // stumble merely gives 1, as the first one did.
    Frames(30);
    hero_->MoveRight(true);
    ASSERT_GT(FramesUntil([&] { return M::statusGame == StatusGame::over; }, 60), 0);
    EXPECT_EQ(M::distanceEnemy, 0);
    EXPECT_EQ(hero_->statusHero, StatusHero::fallC);
    // Depth is checked in the very frame the game ends, while the sideways slide gets 60 more
    // frames before x is compared.
    EXPECT_EQ(ChaserZ(), chaser_->pointZNear) << "the capture puts it at the near depth at once";
    EXPECT_TRUE(chaser_->MeshShown());
    Frames(60);
    EXPECT_EQ(chaser_->ClipNow(), "enemy_attack");
    EXPECT_TRUE(chaser_->OverGame());
    EXPECT_NEAR(chaser_->Object().Position().x, hero_->GetOldPoint().x, 0.01f) << "it slides into the hero's lane";
}

TEST_F(ChaserTest, ClipsFollowTheReplayedState) {
    EXPECT_EQ(chaser_->ClipNow(), "enemy_run");
    hero_->MoveUp(false);
    // The clip changes when the replay reaches the jump, not when the hero leaves the ground, so
    // the test waits for it instead of counting frames.
    ASSERT_GT(FramesUntil([&] { return chaser_->ClipNow() == "enemy_jump"; }, 30), 0);
    ASSERT_GT(FramesUntil([&] { return chaser_->ClipNow() == "enemy_run"; }, 120), 0);
    hero_->MoveLeft(false);
    Frames(30);
    EXPECT_EQ(chaser_->ClipNow(), "enemy_run") << "a lane change plays no chaser clip";
}

TEST(ChaserTemplate, RefusesDepthsInTheWrongOrderAndUnknownFields) {
    World world;
    ScenePhysics physics(world);
    // Runs without the fixture and possibly first in the process, so it loads the shared
    // animations itself if they are absent.
    if (!SharedAnimations().Clip("enemy_run")) {
        ASSERT_EQ(SharedAnimations().LoadFolder(ContentDir() / "anim"), std::vector<std::string>{});
    }
    // The real templates must load first; this shows that the refusals below come from the altered
    // fields and not from the world set up here.
    EXPECT_NO_THROW(CreateChaser(world, ContentDir(), Vec3(0.0f)));
    EXPECT_NO_THROW(CreatePoliceCar(world, ContentDir(), Vec3(0.0f)));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "laneway_chaser_template";
    std::filesystem::create_directories(dir / "characters");
    const struct {
        const char* params;
        const char* message;
    } cases[] = {
        {R"("pointZNear": -10, "pointZFar": -4)", "pointZNear"},
        {R"("pointZnear": -4)", "pointZnear: unknown field"},
        {R"("clips": {"aniRun": "no_such_clip"})", "unknown clip no_such_clip"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before CreateChaser reads it. Every case overwrites the same file.
        std::ofstream(dir / "characters" / "enemyLeft.json")
            << R"({"name": "EnemyLeft", "behaviours": [{"type": "EnemyController", )" << c.params << "}]}";
        try {
            CreateChaser(world, dir, Vec3(0.0f));
            ADD_FAILURE() << c.params << " was accepted";
        } catch (const ContentError& e) {
            // The text must name both the faulty field or clip and the file, so that someone
            // editing content can find the mistake.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("enemyLeft.json"), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lw::test
