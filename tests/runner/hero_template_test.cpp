// Character templates: the first character fills every clip slot the hero
// plays, and malformed templates stop with a message naming file and field.
#include <unistd.h>

#include <fstream>
#include <set>

#include "engine/core/prefab.h"
#include "engine/graphics/scene_graphics.h"
#include "game/runner/character_catalogue.h"

#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

// The shapes and colours of a figure, part by part.
std::string Look(const GameObject& object) {
    // Builds a text from the name, colour, width and height of a part, followed by its children in
    // brackets, depth first. Two figures count as alike when these texts are equal. Depth and
    // position are not part of it, so a new character has to differ in a part, a colour, a width
    // or a height.
    std::string look = object.Name();
    if (const auto* mesh = object.GetBehaviour<MeshRenderer>()) {
        const Vec4 c = mesh->material.baseColour;
        look += "(" + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b) + ")";
    }
    look += std::to_string(object.LocalScale().x) + std::to_string(object.LocalScale().y);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (const GameObject* child = object.Child(i)) look += "[" + Look(*child) + "]";
    return look;
}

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
    // An empty name means the template left the slot unfilled, and the slot is printed to show
    // which one.
    for (const char* slot : kSlots) EXPECT_FALSE(hero_->PickClip(slot).empty()) << slot;
    EXPECT_EQ(hero_->idHero, "001");
    // The jumper, limbs and all, is made of parts the clips can turn.
    for (const char* part : {"Model/Body/Torso/Head", "Model/Body/Torso/ArmL/ForearmL", "Model/Body/LegR/ShinR"})
        EXPECT_NE(hero_->Object().FindChild(part), nullptr) << part;
}

// A stored or chosen code is only looked up: outside the catalogue the first
// character runs, and no code ever reaches the file system.
TEST_F(HeroTest, ACodeOutsideTheCatalogueRunsTheFirstCharacter) {
    // The codes cover a well-formed but unlisted number, an empty and a too short code, the name
    // of another template, and several paths.
    for (const std::string code : {"999", "", "1", "enemyLeft", "../items/magnet", "/etc/passwd", "001/../001"}) {
        // Starts as null, so if CreateHero throws, the assertion below stops the test before the
        // pointer is used.
        HeroController* hero = nullptr;
        EXPECT_NO_THROW(hero = &CreateHero(world_, ContentDir(), code)) << code;
        ASSERT_NE(hero, nullptr) << code;
        EXPECT_EQ(hero->idHero, "001") << code;
        // Removed at once, so the extra heroes do not gather in the world next to the one of the
        // fixture.
        world_.DestroyImmediate(&hero->Object());
    }
}

// Every character on sale is a whole runner: it fills every clip slot, its
// parts are the joints the clips turn, and it looks like no other.
TEST_F(HeroTest, EveryCatalogueCharacterRunsAndLooksItsOwn) {
    const Catalogue catalogue = LoadCatalogue(ContentDir());
    // The sizes are fixed here, so adding a character or a hoverboard to the catalogue means
    // changing these numbers too.
    ASSERT_EQ(catalogue.characters.size(), 7u);
    ASSERT_EQ(catalogue.hoverboards.size(), 10u);
    std::set<std::string> looks;
    for (const CatalogueItem& item : catalogue.characters) {
        HeroController& hero = CreateHero(world_, ContentDir(), item.code);
        // The code and the price are read from the finished hero and compared with the list, so
        // the two sources cannot drift apart.
        EXPECT_EQ(hero.idHero, item.code);
        EXPECT_EQ(hero.costHero, item.cost) << item.code;
        for (const char* slot : kSlots) EXPECT_FALSE(hero.PickClip(slot).empty()) << item.code << " " << slot;
        for (const char* part : {"Model/Body/Torso/Head", "Model/Body/Torso/ArmL/ForearmL", "Model/Body/LegR/ShinR", "Model/BoneSkis"})
            EXPECT_NE(hero.Object().FindChild(part), nullptr) << item.code << " " << part;
        // What the intro runs from and hides must be parts of this figure.
        EXPECT_NE(hero.Object().FindChild(hero.pointShowHero), nullptr) << item.code;
        for (const std::string& path : hero.listObjectHide) EXPECT_NE(hero.Object().FindChild(path), nullptr) << path;
        // The race result poses it with clips the template may leave to the defaults.
        for (const std::string& clip : {hero.modelIdelWin, hero.modelIdelLose})
            EXPECT_NE(SharedAnimations().Clip(clip), nullptr) << item.code << " " << clip;
        // Insert reports false when the same text is already in the set, which means an earlier
        // character has the same look.
        EXPECT_TRUE(looks.insert(Look(hero.Object())).second) << item.code << " looks like another character";
        world_.DestroyImmediate(&hero.Object());
    }
    // The first entry of each list must be free. The first character is also the one that runs
    // when a code is unknown.
    EXPECT_EQ(catalogue.characters.front().cost, 0.0f);
    EXPECT_EQ(catalogue.hoverboards.front().cost, 0.0f);
}

TEST(CatalogueTest, LookupsStayInsideTheLists) {
    const Catalogue catalogue = LoadCatalogue(ContentDir());
    const auto& boards = catalogue.hoverboards;
    // Codes count from 001 and indices from 0, so "010" is found at 9. The match is exact: "01" is
    // not taken as a short form of another code.
    EXPECT_EQ(CatalogueIndex(boards, "010"), 9);
    for (const char* code : {"011", "", "01", "../items/magnet"}) EXPECT_EQ(CatalogueIndex(boards, code), -1) << code;
    EXPECT_EQ(CatalogueAt(boards, 9)->code, "010");
    // With ten boards, 10 is the first index past the end. Outside the list the answer is a null
    // pointer, so callers have to check it.
    for (int index : {-1, 10, 1 << 30}) EXPECT_EQ(CatalogueAt(boards, index), nullptr) << index;
}

// Writes a small content folder, loads it and returns the text of the error, or an empty string
// when loading succeeds. Only ContentError is turned into text; another exception fails the test.
class CatalogueErrorTest : public ::testing::Test {
protected:
    std::string LoadError(const std::string& list, const std::string& characterCode) {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        const auto dir = std::filesystem::temp_directory_path() / ("laneway_catalogue_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "characters");
        std::filesystem::create_directories(dir / "items");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before LoadCatalogue reads it.
        std::ofstream(dir / "catalogue.json") << list;
        std::ofstream(dir / "characters" / "001.json")
            << R"({"name": "H", "behaviours": [{"type": "HeroController", "idHero": ")" << characterCode << R"("}]})";
        // The negative price is in every case on purpose. Faults in the list and in the character
        // file must be reported before it, and it shows only when everything else is right, as in
        // the "price" row.
        std::ofstream(dir / "items" / "hoverboard_001.json")
            << R"({"name": "B", "behaviours": [{"type": "SkisController", "idSkis": "001", "costSkis": -5}]})";
        std::string message;
        try {
            LoadCatalogue(dir);
        } catch (const ContentError& e) {
            message = e.what();
        }
        std::filesystem::remove_all(dir);
        return message;
    }
};

TEST_F(CatalogueErrorTest, NamesTheFileAndTheFault) {
    struct Case {
        const char* list;
        const char* characterCode;
        const char* mentions;
    };
    // In the "differs" row the list says 001 while the file 001.json holds idHero 007. The "002"
    // row has matching codes, so its only fault before the price is that the list does not begin
    // with 001.
    const Case cases[] = {
        {R"({"characters": [{"code": "001"}, {"code": "001"}], "hoverboards": [{"code": "001"}]})", "001", "listed twice"},
        {R"({"characters": [{"code": "../x"}], "hoverboards": [{"code": "001"}]})", "001", "digit string"},
        {R"({"characters": [{"code": "002"}], "hoverboards": [{"code": "001"}]})", "002", "must be \"001\""},
        {R"({"characters": [], "hoverboards": [{"code": "001"}]})", "001", "empty"},
        {R"({"characters": [{"code": "001"}], "hoverboards": [{"code": "001"}]})", "007", "differs"},
        {R"({"characters": [{"code": "001"}], "hoverboards": [{"code": "001"}]})", "001", "price"},
        {R"({"characters": [{"code": "001"}], "hoverboards": [{"code": "001"}], "extra": 1})", "001", "extra"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.list, c.characterCode);
        // A load that wrongly succeeds returns an empty message, in which the expected text is not
        // found, so that case fails as well.
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.list << ": " << message;
    }
}

// Builds on HeroTest because CreateHero needs a world to put the figure in. The text under test
// becomes the template of character 999.
class TemplateErrorTest : public HeroTest {
protected:
    std::string LoadError(const std::string& text) {
        const auto dir = std::filesystem::temp_directory_path() / ("laneway_hero_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "characters");
        // 999 must be listed here, because an unlisted code would run the first character and the
        // faulty template would not be read. The folder holds no template for 001, so the error
        // has to come from 999 itself.
        std::ofstream(dir / "catalogue.json")
            << R"({"characters": [{"code": "001"}, {"code": "999"}], "hoverboards": [{"code": "001"}]})";
        std::ofstream(dir / "characters" / "999.json") << text;
        std::string message;
        try {
            CreateHero(world_, dir, "999");
        } catch (const ContentError& e) {
            message = e.what();
        }
        // The next case uses the same folder name, so this one is cleared away first.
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
    // Each template has one fault and the message must name the field or the missing part. The row
    // with Model/Cap includes a Model child, so only the last part of the path is missing. Text
    // that is not JSON has no field to name, so the file name is enough there.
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
        {"unknown race clip", R"({"name": "H", "behaviours": [{"type": "HeroController", "modelIdelLose": "nope"}]})",
         "modelIdelLose"},
        {"not JSON", "{", "999.json"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.text);
        // The file is checked apart from the field, so a message that names only one of them
        // fails.
        EXPECT_NE(message.find("999.json"), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.name << ": " << message;
    }
}

}  // namespace
}  // namespace lw::test
