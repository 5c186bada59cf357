// A shared look template copied under a model: once, before the model's
// first frame; the characters' spare boards dressed by it in the chosen
// board; names that are not plain template names refused at the field.
#include <unistd.h>
#include <fstream>

#include "engine/core/prefab.h"
#include "engine/graphics/scene_graphics.h"
#include "game/runner/add_change_mesh.h"
#include "game/runner/character_catalogue.h"
#include "game/runner/hero_display.h"
#include "game/runner/power_up_models.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

// Sees how many children its object has when the frames start.
class ChildCountAtFirstUpdate : public Behaviour {
public:
    void Update() override {
        if (seen < 0) seen = static_cast<int>(Object().ChildCount());
    }
    int seen = -1;
};

TEST(AddChangeMeshTest, CopiesTheTemplateOnceBeforeTheFirstFrame) {
    World world;
    GameObject& model = world.Create("Model");
    auto& probe = model.AddBehaviour<ChildCountAtFirstUpdate>();
    model.AddBehaviour<AddChangeMesh>().objectCheck.name = "Look";
    world.Step(1.0 / 60.0);
    EXPECT_EQ(probe.seen, 1) << "the copy is there when the first frame's updates run";
    for (int i = 0; i < 3; ++i) {
        model.SetActive(false);
        world.Step(1.0 / 60.0);
        model.SetActive(true);
        world.Step(1.0 / 60.0);
    }
    ASSERT_EQ(model.ChildCount(), 1u) << "shown again, no second copy";
    EXPECT_EQ(model.Child(0)->Name(), "Look");
}

// Every character's spare board, built after the boards are known, wears the
// chosen board's deck from its first frame.
TEST_F(HeroTest, EverySpareBoardWearsTheChosenBoardFromTheStart) {
    BuildPowerUps(world_, ContentDir(), nullptr);
    Modules::codeSkisUse = "006";
    const GameObject* chosen = BoardTemplate("006").Get();
    ASSERT_NE(chosen, nullptr);
    const auto* deck = chosen->GetBehaviour<MeshRenderer>();
    ASSERT_NE(deck, nullptr);
    for (const CatalogueCode& character : ReadCatalogueCodes(ContentDir()).characters) {
        GameObject& shown = CreateHeroDisplay(world_, ContentDir(), character.code, nullptr, CharacterPose::idle);
        world_.Step(kFrame);
        const GameObject* spare = shown.FindChild("Model/Body/Torso/Backpack/SpareSkis");
        ASSERT_NE(spare, nullptr) << character.code;
        ASSERT_EQ(spare->ChildCount(), 1u) << character.code;
        EXPECT_EQ(spare->Child(0)->Name(), "BoardLook") << character.code;
        const auto* renderer = spare->GetBehaviour<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << character.code;
        EXPECT_EQ(renderer->mesh, deck->mesh) << character.code;
        EXPECT_EQ(renderer->material.baseColour, deck->material.baseColour) << character.code;
        world_.DestroyImmediate(&shown);
    }
}

// A template outside the items folder exists beside it: a name that is a
// path would reach it.
TEST(AddChangeMeshTest, RefusesNamesThatAreNotPlainTemplateNames) {
    RegisterPowerUpPrefabTypes();
    const auto dir = std::filesystem::temp_directory_path() / ("laneway_look_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "characters");
    std::filesystem::create_directories(dir / "items");
    std::ofstream(dir / "outside.json") << R"({"name": "Outside"})";
    std::ofstream(dir / "items" / "look.json") << R"({"name": "Look"})";
    const std::string names[] = {"../outside", (dir / "outside").string(), "look.json", "", "missing", "items/look"};
    World world;
    for (const std::string& name : names) {
        const std::string text = "{\"name\": \"M\",\n \"behaviours\": [{\"type\": \"AddChangeMesh\",\n  \"objectCheck\": \"" +
                                 name + "\"}]}";
        const std::string file = (dir / "characters" / "probe.json").string();
        std::string message;
        try {
            Instantiate(world, ParsePrefab(std::make_shared<JsonDocument>(JsonDocument::Parse(text, file))));
        } catch (const ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(file + ":3: /behaviours/0/objectCheck"), std::string::npos) << name << ": " << message;
    }
    const std::string good = R"({"name": "M", "behaviours": [{"type": "AddChangeMesh", "objectCheck": "look"}]})";
    GameObject& model = Instantiate(world, ParsePrefab(std::make_shared<JsonDocument>(
                                               JsonDocument::Parse(good, (dir / "characters" / "m.json").string()))));
    world.Step(1.0 / 60.0);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(model.ChildCount(), 1u);
    EXPECT_EQ(model.Child(0)->Name(), "Look");
}

}  // namespace
}  // namespace lw::test
