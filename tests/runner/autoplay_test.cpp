// The built-in player on a hand-made stretch of track: it jumps the low
// barrier, goes round the train and rolls under the high barriers.
#include "game/runner/autoplay.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// Conveyors carry obstacles towards the hero at 15.6 units a second while an AutoPlayer on the
// hero chooses the moves. The tests press nothing themselves and judge only the game state left at
// the end.
class AutoPlayTest : public HeroTest {
protected:
    static constexpr float kSpeed = 20.0f * 0.78f;

    GameObject& Coming(float lane, float z, const Vec3& size, float bottom = 0.0f) {
        GameObject& o = Obstacle(lane * 5.0f, z, size, {}, bottom);
        o.AddBehaviour<Conveyor>(kSpeed);
        return o;
    }
};

TEST_F(AutoPlayTest, GetsPastEachKindOfObstacle) {
    M::distanceEnemy = 2;
    auto& player = hero_->Object().AddBehaviour<AutoPlayer>();
    player.trackSpeedFactor = 20.0f;
    ObstacleSpec wall;
    wall.neverDestroy = true;
    wall.isWallLeft = true;
    // The walls get no Conveyor: they stay beside the outer lanes for the whole run.
    Obstacle(-8.5f, 0.0f, Vec3(1.0f, 6.0f, 1000.0f), wall);
    wall.isWallLeft = false;
    wall.isWallRight = true;
    Obstacle(8.5f, 0.0f, Vec3(1.0f, 6.0f, 1000.0f), wall);
    Coming(0, 30.0f, Vec3(3.8f, 1.5f, 0.4f));
    Coming(0, 90.0f, Vec3(3.6f, 4.5f, 40.0f));
    // All three lanes are barred at once, so there is no way round.
    for (const float lane : {-1.0f, 0.0f, 1.0f}) Coming(lane, 170.0f, Vec3(3.8f, 1.4f, 0.4f), 2.2f);
    Coming(-1, 230.0f, Vec3(3.8f, 1.5f, 0.4f));
    Coming(1, 230.0f, Vec3(3.8f, 1.5f, 0.4f));
    Coming(0, 232.0f, Vec3(3.8f, 1.5f, 0.4f));
    // At 60 frames a second this is 18 s, or about 280 units of track, which takes the last
    // barrier at 232 well past the hero.
    Frames(18 * 60);
    EXPECT_EQ(M::statusGame, StatusGame::play);
    EXPECT_EQ(M::distanceEnemy, 2) << "no stumble on the way";
}

TEST_F(AutoPlayTest, CompletesTheTutorial) {
    M::gameGuide = "YES";
    M::stepGuide = 0;
    M::totalHeadStart = 0;
    hero_->Object().AddBehaviour<AutoPlayer>();
    Frames(10 * 60);
    EXPECT_EQ(M::gameGuide, "NO");
    EXPECT_EQ(M::stepGuide, 5);
}

}  // namespace
}  // namespace lw::test
