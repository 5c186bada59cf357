// The hero's dump fields follow the hero held in Modules.mainCharacter.
#include "engine/driver/field_registry.h"

#include <nlohmann/json.hpp>
#include "game/runner/hero_fields.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

// Registers the hero's dump fields and reads them as JSON after a lane change to the right has had
// half a second to finish, which gives lane 1 at x 5.
TEST_F(HeroTest, DumpShowsLanePositionStateAndAnimation) {
    FieldRegistry registry;
    RegisterHeroFields(registry);
    hero_->MoveRight(true);
    Frames(30);
    EXPECT_EQ(registry.Get("hero.lane"), nlohmann::json(1));
    EXPECT_EQ(registry.Get("hero.x"), nlohmann::json(5.0f));
    EXPECT_EQ(registry.Get("hero.z"), nlohmann::json(0.0f));
    EXPECT_EQ(registry.Get("hero.statusHero"), nlohmann::json(static_cast<int>(StatusHero::run)));
    EXPECT_EQ(registry.Get("hero.aniName"), nlohmann::json(std::string(TypeAniRunName(hero_->AniNow()))));
    // Emptied after registration: the fields look the hero up on reading, so they turn null.
    Modules::mainCharacter = ObjectRef();
    EXPECT_EQ(registry.Get("hero.lane"), nlohmann::json(nullptr)) << "no hero, no values";
}

}  // namespace
}  // namespace lw::test
