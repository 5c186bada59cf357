// Templates: errors name the file, line and field, and instances are independent.
#include <gtest/gtest.h>

#include "engine/core/prefab.h"

namespace lw {
namespace {

// Makes live objects from JSON templates, checking that copies do not affect each other and that
// bad templates are refused with their exact place. Parse turns text into a PrefabNode and
// Instantiate builds objects from it in a World. Behaviours come from factories looked up by type
// name, so RegisterSpin must run before a template that names Spin is used.
struct Spin : Behaviour {
    float speed = 0;
};

void RegisterSpin() {
    // Reading "speed" through the reader is also what makes it a known field; left out, it becomes
    // 1.0. Both tests register the name, so doing it twice in one process must work.
    RegisterBehaviourType("Spin", [](GameObject& o, JsonReader& p) {
        o.AddBehaviour<Spin>().speed = p.Number("speed", 1.0f);
    });
}

PrefabNode Parse(const std::string& text, const std::string& file) {
    // Shared ownership lets the document outlive this call for as long as something still holds
    // it.
    return ParsePrefab(std::make_shared<const JsonDocument>(JsonDocument::Parse(text, file)));
}

TEST(Prefab, InstancesAreIndependentCopies) {
    RegisterSpin();
    const PrefabNode prefab = Parse(R"({"name": "car", "layer": 3, "position": [1, 2, 3],
        "behaviours": [{"type": "Spin", "speed": 4}],
        "children": [{"name": "wheel", "active": false}]})", "car.json");
    World world;
    GameObject& a = Instantiate(world, prefab);
    GameObject& b = Instantiate(world, prefab);
    // Moved after both copies exist, so b would show 9, 9, 9 if they shared a transform.
    a.SetLocalPosition({9, 9, 9});
    EXPECT_EQ(b.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(b.layer, 3);
    ASSERT_NE(b.GetBehaviour<Spin>(), nullptr);
    EXPECT_EQ(b.GetBehaviour<Spin>()->speed, 4.0f);
    ASSERT_NE(b.FindChild("wheel"), nullptr);
    EXPECT_FALSE(b.FindChild("wheel")->ActiveSelf());
}

TEST(Prefab, ErrorsNameTheFileLineAndField) {
    RegisterSpin();
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"position": [1, 2]})", "f:1: /position: expected [x, y, z]"},
        {R"({"name": "x", "behaviours": [{"type": "Nope"}]})", "f:1: /behaviours/0/type: unknown behaviour type Nope"},
        {R"({"name": "x", "children": [{"name": 5}]})", "f:1: /children/0/name: expected a string"},
        {R"({"name": "x", "colour": 1})", "f:1: /colour: unknown field"},
        {R"({"layer": 40, "name": "x"})", "f:1: /layer: expected a whole number from 0 to 31"},
        {R"({"tag": "a"})", "f:1: /name: missing field"},
        {R"([1])", "f:1: expected an object"},
        // A behaviour's factory takes its fields; the rest are refused when the template is made.
        {"{\"name\": \"x\",\n \"behaviours\": [{\"type\": \"Spin\", \"sped\": 4}]}",
         "f:2: /behaviours/0/sped: unknown field"},
        {R"({"name": "x", "behaviours": [{"type": "Spin", "speed": "fast"}]})", "f:1: /behaviours/0/speed: expected a number"},
    };
    // Parsing and instantiating sit in one try block, so a fault may surface in either step. A
    // fresh world per case keeps leftovers of a failed build out of the next.
    for (const auto& c : cases) {
        try {
            World world;
            Instantiate(world, Parse(c.json, "f"));
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected) << c.json;
        }
    }
}

}  // namespace
}  // namespace lw
