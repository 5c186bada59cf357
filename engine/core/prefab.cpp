// Template parsing and instantiation.
#include "engine/core/prefab.h"

#include <map>

namespace lw {
namespace {

std::map<std::string, BehaviourFactory>& Factories() {
    static std::map<std::string, BehaviourFactory> factories;
    return factories;
}

Vec3 ReadVec3(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw ContentError(where + ": expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

}  // namespace

void RegisterBehaviourType(const std::string& type, BehaviourFactory factory) { Factories()[type] = std::move(factory); }

bool HasBehaviourType(const std::string& type) { return Factories().count(type) != 0; }

GameObject& Instantiate(World& world, const PrefabNode& prefab, GameObject* parent) {
    GameObject& o = world.Create(prefab.name, parent);
    o.tag = prefab.tag;
    o.layer = prefab.layer;
    o.SetLocalPosition(prefab.position);
    o.SetLocalEulerAngles(prefab.euler);
    o.SetLocalScale(prefab.scale);
    // Inactive before behaviours attach, so they wake only when shown.
    if (!prefab.active) o.SetActive(false);
    for (const auto& [type, params] : prefab.behaviours) {
        auto it = Factories().find(type);
        if (it == Factories().end()) throw ContentError("no behaviour type " + type + " for " + prefab.name);
        it->second(o, params);
    }
    for (const auto& child : prefab.children) Instantiate(world, child, &o);
    return o;
}

PrefabNode ParsePrefab(const nlohmann::json& data, const std::string& where) {
    if (!data.is_object()) throw ContentError(where + ": expected an object");
    PrefabNode node;
    for (const auto& [key, value] : data.items()) {
        const std::string at = where + "." + key;
        if (key == "name") {
            if (!value.is_string()) throw ContentError(at + ": expected text");
            node.name = value.get<std::string>();
        } else if (key == "tag") {
            if (!value.is_string()) throw ContentError(at + ": expected text");
            node.tag = value.get<std::string>();
        } else if (key == "layer") {
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                throw ContentError(at + ": expected a layer 0-31");
            node.layer = value.get<int>();
        } else if (key == "active") {
            if (!value.is_boolean()) throw ContentError(at + ": expected true or false");
            node.active = value.get<bool>();
        } else if (key == "position") {
            node.position = ReadVec3(value, at);
        } else if (key == "euler") {
            node.euler = ReadVec3(value, at);
        } else if (key == "scale") {
            node.scale = ReadVec3(value, at);
        } else if (key == "behaviours") {
            if (!value.is_array()) throw ContentError(at + ": expected a list");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const auto& b = value[i];
                const std::string bat = at + "[" + std::to_string(i) + "]";
                if (!b.is_object() || !b.contains("type") || !b["type"].is_string())
                    throw ContentError(bat + ": expected an object with a \"type\"");
                const std::string type = b["type"].get<std::string>();
                if (!HasBehaviourType(type)) throw ContentError(bat + ": unknown behaviour type " + type);
                node.behaviours.emplace_back(type, b);
            }
        } else if (key == "children") {
            if (!value.is_array()) throw ContentError(at + ": expected a list");
            for (std::size_t i = 0; i < value.size(); ++i)
                node.children.push_back(ParsePrefab(value[i], at + "[" + std::to_string(i) + "]"));
        } else {
            throw ContentError(at + ": unknown field");
        }
    }
    if (node.name.empty()) throw ContentError(where + ": missing \"name\"");
    return node;
}

}  // namespace lw
