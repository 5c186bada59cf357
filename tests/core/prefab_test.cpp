// Templates: parsing errors name the place, and instances are independent.
#include <gtest/gtest.h>

#include "engine/core/prefab.h"

namespace lw {
namespace {

struct Spin : Behaviour {
    float speed = 0;
};

TEST(Prefab, InstancesAreIndependentCopies) {
    RegisterBehaviourType("Spin", [](GameObject& o, const nlohmann::json& p) {
        o.AddBehaviour<Spin>().speed = p.value("speed", 1.0f);
    });
    const auto data = nlohmann::json::parse(R"({"name": "car", "layer": 3, "position": [1, 2, 3],
        "behaviours": [{"type": "Spin", "speed": 4}],
        "children": [{"name": "wheel", "active": false}]})");
    const PrefabNode prefab = ParsePrefab(data, "car.json");
    World world;
    GameObject& a = Instantiate(world, prefab);
    GameObject& b = Instantiate(world, prefab);
    a.SetLocalPosition({9, 9, 9});
    EXPECT_EQ(b.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(b.layer, 3);
    ASSERT_NE(b.GetBehaviour<Spin>(), nullptr);
    EXPECT_EQ(b.GetBehaviour<Spin>()->speed, 4.0f);
    ASSERT_NE(b.FindChild("wheel"), nullptr);
    EXPECT_FALSE(b.FindChild("wheel")->ActiveSelf());
}

TEST(Prefab, ErrorsNameThePlace) {
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"position": [1, 2]})", "f.position: expected [x, y, z]"},
        {R"({"name": "x", "behaviours": [{"type": "Nope"}]})", "f.behaviours[0]: unknown behaviour type Nope"},
        {R"({"name": "x", "children": [{"name": 5}]})", "f.children[0].name: expected text"},
        {R"({"name": "x", "colour": 1})", "f.colour: unknown field"},
        {R"({"layer": 40, "name": "x"})", "f.layer: expected a layer 0-31"},
        {R"({"tag": "a"})", "f: missing \"name\""},
        {R"([1])", "f: expected an object"},
    };
    for (const auto& c : cases) {
        try {
            ParsePrefab(nlohmann::json::parse(c.json), "f");
            ADD_FAILURE() << c.json << " parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected) << c.json;
        }
    }
}

}  // namespace
}  // namespace lw
