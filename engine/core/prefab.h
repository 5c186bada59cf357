// Templates of object trees, described as data and instantiated as often as
// needed. Behaviours are created through factories registered by type name,
// each configured from its JSON parameters.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace lw {

// Bad content: says which file and where in it.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Vec3 euler{0.0f};  // degrees
    Vec3 scale{1.0f};
    std::vector<std::pair<std::string, nlohmann::json>> behaviours;  // type name, parameters
    std::vector<PrefabNode> children;
};

using BehaviourFactory = std::function<void(GameObject&, const nlohmann::json& params)>;

// Type names are global: factories register once at start.
void RegisterBehaviourType(const std::string& type, BehaviourFactory factory);
bool HasBehaviourType(const std::string& type);

GameObject& Instantiate(World& world, const PrefabNode& prefab, GameObject* parent = nullptr);

// Reads {"name", "tag", "layer", "active", "position", "euler", "scale",
// "behaviours": [{"type", ...params}], "children": [...]}. `where` names the
// source in error messages.
PrefabNode ParsePrefab(const nlohmann::json& data, const std::string& where);

}  // namespace lw
