// Templates of object trees, described as data and instantiated as often as
// needed. Behaviours are created through factories registered by type name,
// each configured from its JSON parameters.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/content_error.h"
#include "engine/content/json_reader.h"
#include "engine/core/world.h"

namespace lw {

struct PrefabBehaviour {
    std::string type;
    nlohmann::json params;
    std::string pointer;  // where the parameters sit in the template's file
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Vec3 euler{0.0f};  // degrees
    Vec3 scale{1.0f};
    std::vector<PrefabBehaviour> behaviours;
    std::vector<PrefabNode> children;
    std::shared_ptr<const JsonDocument> source;  // none for templates built in code
};

// A factory takes the fields it knows from `params`; any other field of the
// behaviour (but "type") is then an error.
using BehaviourFactory = std::function<void(GameObject&, JsonReader& params)>;

// Type names are global: factories register once at start.
void RegisterBehaviourType(const std::string& type, BehaviourFactory factory);
bool HasBehaviourType(const std::string& type);

// Bad parameters throw ContentError at the template's file and line.
GameObject& Instantiate(World& world, const PrefabNode& prefab, GameObject* parent = nullptr);

// Reads {"name", "tag", "layer", "active", "position", "euler", "scale",
// "behaviours": [{"type", ...params}], "children": [...]}.
PrefabNode ParsePrefab(std::shared_ptr<const JsonDocument> document);
PrefabNode LoadPrefab(const std::filesystem::path& file);

}  // namespace lw
