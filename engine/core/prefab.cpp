// Template parsing and instantiation.
#include "engine/core/prefab.h"

#include <map>

namespace lw {
namespace {


// A function-local static is built on first use, so a registration made during another file's
// static initialisation already finds the map.
std::map<std::string, BehaviourFactory>& Factories() {
    static std::map<std::string, BehaviourFactory> factories;
    return factories;
}

// Instantiate's reader needs a document to report errors against; nodes built in code carry no
// source and share this empty one.
const JsonDocument& BuiltInSource() {
    static const JsonDocument document(nlohmann::json(), "(built-in template)");
    return document;
}

// Works depth first. Every node of the tree holds the same source pointer, so any part of a
// template keeps its document alive for later error reports.
PrefabNode ParseNode(JsonReader& node, const std::shared_ptr<const JsonDocument>& source) {
    node.ExpectObject();
    PrefabNode out;
    out.source = source;
    out.name = node.Text("name", "");
    out.tag = node.Text("tag", out.tag);
    out.layer = node.Integer("layer", 0, 31, out.layer);
    out.active = node.Flag("active", out.active);
    out.position = node.Vector3("position", out.position);
    out.euler = node.Vector3("euler", out.euler);
    out.scale = node.Vector3("scale", out.scale);
    if (auto list = node.Take("behaviours")) {
        list->ExpectArray();
        for (std::size_t i = 0; i < list->Size(); ++i) {
            JsonReader b = list->Item(i);
            b.ExpectObject();
            const std::string type = b.Text("type");
            if (!HasBehaviourType(type)) b.FailAt("type", "unknown behaviour type " + type);
            // Unknown fields of `b` are not rejected here: only the factory knows its fields, so
            // that check waits for Instantiate, which uses the stored pointer to locate errors.
            out.behaviours.push_back({type, b.Json(), b.Pointer()});
        }
    }
    if (auto list = node.Take("children")) {
        list->ExpectArray();
        for (std::size_t i = 0; i < list->Size(); ++i) {
            JsonReader child = list->Item(i);
            out.children.push_back(ParseNode(child, source));
        }
    }
    node.RejectUnknown();
    // Checked after RejectUnknown, so a misspelt key such as "nmae" is reported itself rather than
    // as a missing name.
    if (out.name.empty()) node.FailAt("name", "missing field");
    return out;
}

}  // namespace

// Registering a name again replaces its factory, also for templates already parsed, as they hold
// only the name and Instantiate looks it up each time.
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
    const JsonDocument& source = prefab.source ? *prefab.source : BuiltInSource();
    for (const PrefabBehaviour& b : prefab.behaviours) {
        JsonReader params(source, b.params, b.pointer);
        auto it = Factories().find(b.type);
        if (it == Factories().end()) params.FailAt("type", "unknown behaviour type " + b.type);
        // Counts "type" as known even though the factory does not take it; RejectUnknown below
        // would otherwise refuse it.
        params.Skip("type");
        it->second(o, params);
        params.RejectUnknown();
    }
    for (const auto& child : prefab.children) Instantiate(world, child, &o);
    return o;
}

PrefabNode ParsePrefab(std::shared_ptr<const JsonDocument> document) {
    JsonReader root(*document);
    return ParseNode(root, document);
}

PrefabNode LoadPrefab(const std::filesystem::path& file) {
    return ParsePrefab(std::make_shared<const JsonDocument>(JsonDocument::Load(file)));
}

}  // namespace lw
