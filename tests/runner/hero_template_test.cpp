// Character templates: the first character fills every clip slot the hero
// plays, and malformed templates stop with a message naming file and field.
#include <unistd.h>

#include <fstream>

#include "engine/core/prefab.h"

#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

// Every slot the running hero plays (the menu and power-up slots included).
const char* const kSlots[] = {
    "aniRunNormal", "aniRunMagnet", "aniRunSkis", "aniRunSkisMagnet", "aniRunRocket", "aniRunRocketMagnet",
    "aniRunJumper", "aniRunCable", "aniRunCableMagnet", "aniRunBonus", "aniJumpPower", "aniJumpMagnetPower",
    "aniJumpSkisPower", "aniJumpSkisMagnetPower", "aniJumpNormal", "aniJumpMagnet", "aniJumpSkis",
    "aniJumpSkisMagnet", "aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet", "aniLeftNormal",
    "aniRightNormal", "aniLeftMagnet", "aniRightMagnet", "aniLeftRocket", "aniRightRocket", "aniLeftRocketMagnet",
    "aniRightRocketMagnet", "aniLeftCable", "aniRightCable", "aniLeftCableMagnet", "aniRightCableMagnet",
    "aniLeftSkis", "aniRightSkis", "aniLeftSkisMagnet", "aniRightSkisMagnet", "aniLeftSkisWall",
    "aniRightSkisWall", "aniLeftSkisWallMagnet", "aniRightSkisWallMagnet", "aniFallNormal", "aniFallMagnet",
    "aniFallSkis", "aniFallSkisMagnet", "aniFallRocket", "aniFallJumper", "aniFallCable", "aniDieFront",
    "aniDieBack", "aniDieBackScene", "aniDieCatch", "aniMoveUp", "aniMoveDown", "aniDriver", "aniIdleMenu",
    "aniActionMenu", "aniOhNoMenu", "aniSideLeft", "aniSideRight", "aniCallSkis",
};

TEST_F(HeroTest, FirstCharacterFillsEverySlot) {
    for (const char* slot : kSlots) EXPECT_FALSE(hero_->PickClip(slot).empty()) << slot;
    EXPECT_EQ(hero_->idHero, "001");
    // The jumper, limbs and all, is made of parts the clips can turn.
    for (const char* part : {"Model/Body/Torso/Head", "Model/Body/Torso/ArmL/ForearmL", "Model/Body/LegR/ShinR"})
        EXPECT_NE(hero_->Object().FindChild(part), nullptr) << part;
}

// A stored or chosen code is only looked up: outside the catalogue (files
// named by a short digit string) the first character runs, and no code ever
// reaches the file system.
TEST_F(HeroTest, ACodeOutsideTheCatalogueRunsTheFirstCharacter) {
    for (const std::string code : {"999", "", "1", "enemyLeft", "../items/magnet", "/etc/passwd", "001/../001"}) {
        HeroController* hero = nullptr;
        EXPECT_NO_THROW(hero = &CreateHero(world_, ContentDir(), code)) << code;
        ASSERT_NE(hero, nullptr) << code;
        EXPECT_EQ(hero->idHero, "001") << code;
        world_.DestroyImmediate(&hero->Object());
    }
}

class TemplateErrorTest : public HeroTest {
protected:
    std::string LoadError(const std::string& text) {
        const auto dir = std::filesystem::temp_directory_path() / ("laneway_hero_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "characters");
        std::ofstream(dir / "characters" / "999.json") << text;
        std::string message;
        try {
            CreateHero(world_, dir, "999");
        } catch (const ContentError& e) {
            message = e.what();
        }
        std::filesystem::remove_all(dir);
        return message;
    }
};

TEST_F(TemplateErrorTest, NamesTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"misspelt tuning", R"({"name": "H", "behaviours": [{"type": "HeroController", "tuning": {"speedJump": 3}}]})",
         "speedJump"},
        {"unknown clip", R"({"name": "H", "behaviours": [{"type": "HeroController", "clips": {"aniRunNormal": "nope"}}]})",
         "aniRunNormal"},
        {"no controller", R"({"name": "H"})", "HeroController"},
        {"missing show point", R"({"name": "H", "behaviours": [{"type": "HeroController", "pointShowHero": "Nowhere"}]})",
         "Nowhere"},
        {"missing part to hide",
         R"({"name": "H", "behaviours": [{"type": "HeroController", "listObjectHide": ["Model/Cap"]}], "children": [{"name": "Model"}]})",
         "Model/Cap"},
        {"parts not a list", R"({"name": "H", "behaviours": [{"type": "HeroController", "listObjectHide": "Cap"}]})",
         "listObjectHide"},
        {"unknown stunned clip", R"({"name": "H", "behaviours": [{"type": "HeroController", "modelIdelStun": "nope"}]})",
         "modelIdelStun"},
        {"not JSON", "{", "999.json"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.text);
        EXPECT_NE(message.find("999.json"), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.name << ": " << message;
    }
}

}  // namespace
}  // namespace lw::test
