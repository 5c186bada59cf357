// The hero's blob shadow lies on what is below the hero, a roof or the bed,
// and shrinks as the hero rises; it does not hang under the hero's feet.
#include "game/runner/ground_shadow.h"
#include "game/runner/hero_parts.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

TEST_F(HeroTest, BlobShadowLiesOnWhatIsBelowTheHero) {
    GameObject* shadow = hero_->Object().FindChild(kHeroShadowName);
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->GetBehaviour<GroundShadow>(), nullptr);
    // A roof to one side: a train-high box in the right lane.
    Obstacle(5.0f, 0.0f, {3.6f, 4.5f, 20.0f}, ObstacleSpec{});
    const struct {
        const char* what;
        Vec3 hero;
        float groundY;
        bool smaller;
    } cases[] = {
        {"running on the bed", {0.0f, 0.0f, 0.0f}, 0.0f, false},
        {"flying high over the bed", {0.0f, 27.0f, 0.0f}, 0.0f, true},
        {"flying over a roof", {5.0f, 27.0f, 0.0f}, 4.5f, true},
    };
    for (const auto& c : cases) {
        hero_->Object().SetPosition(c.hero);
        shadow->GetBehaviour<GroundShadow>()->LateUpdate();
        EXPECT_NEAR(shadow->Position().y, c.groundY, 0.05f) << c.what;
        EXPECT_NEAR(shadow->Position().x, c.hero.x, 0.01f) << c.what;
        EXPECT_EQ(shadow->LocalScale().x < 1.0f, c.smaller) << c.what;
    }
}

}  // namespace
}  // namespace lw::test
