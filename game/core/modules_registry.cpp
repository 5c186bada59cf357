// Registration of the Modules fields, one overload per field type, driven by
// the same field lists that declare them.
#include "game/core/modules_registry.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "game/core/modules.h"

namespace lw {
namespace {

using json = nlohmann::json;

// Exposes the shared game fields to the driver by name. RegisterModulesFields expands the field
// lists into one RegisterField call per entry, and the pointer type of the field selects the
// overload that decides how it is read and whether it can be set. The closures keep the field's
// address, not its value, so a dump shows the state at the moment it is asked for. That works
// because the fields are static members that outlive the registry. Scene references go through one
// helper that gives null when no object is there.
json RefJson(const ObjectRef& ref) {
    const GameObject* object = ref.Get();
    return object ? json(object->Name()) : json(nullptr);
}

void RegisterField(FieldRegistry& r, const char* name, int* v) { r.AddInt(name, v); }
void RegisterField(FieldRegistry& r, const char* name, float* v) { r.AddFloat(name, v); }
void RegisterField(FieldRegistry& r, const char* name, bool* v) { r.AddBool(name, v); }
void RegisterField(FieldRegistry& r, const char* name, std::string* v) { r.AddString(name, v); }
void RegisterField(FieldRegistry& r, const char* name, StringList* v) { r.AddStringList(name, v); }

void RegisterField(FieldRegistry& r, const char* name, StatusGame* v) {
    // The value is parsed into a local and assigned only after the check, so a refused text leaves
    // the state untouched. The setter reports success with an empty string and failure with a
    // message.
    r.Add(name, [v] { return json(static_cast<int>(*v)); },
          [v](const std::string& text) -> std::string {
              int value = 0;
              const char* end = text.data() + text.size();
              const auto [ptr, ec] = std::from_chars(text.data(), end, value);
              // The whole text must be one number: "3" is taken, while "3x" stops before the end,
              // and "", " 3" and "+3" do not parse at all.
              if (ec != std::errc() || ptr != end || value < 0 || value > static_cast<int>(StatusGame::stop))
                  return "not a game state (0-7): " + text;
              *v = static_cast<StatusGame>(value);
              return "";
          });
}

void RegisterField(FieldRegistry& r, const char* name, FloatList* v) {
    // Only a getter is passed, here and in the overloads below.
    r.Add(name, [v] { return json(*v); });
}

void RegisterField(FieldRegistry& r, const char* name, Vec2* v) {
    r.Add(name, [v] { return json::array({v->x, v->y}); });
}

void RegisterField(FieldRegistry& r, const char* name, Vec4* v) {
    r.Add(name, [v] { return json::array({v->r, v->g, v->b, v->a}); });
}

void RegisterField(FieldRegistry& r, const char* name, ObjectRef* v) {
    r.Add(name, [v] { return RefJson(*v); });
}

void RegisterField(FieldRegistry& r, const char* name, ObjectList* v) {
    r.Add(name, [v] {
        // Starting from an explicit array makes an empty list read as [] instead of null.
        json names = json::array();
        // A reference without an object still adds its null, so positions match the list.
        for (const auto& ref : *v) names.push_back(RefJson(ref));
        return names;
    });
}

void RegisterField(FieldRegistry& r, const char* name, std::vector<ListMissionsClass>* v) {
    r.Add(name, [v] {
        json items = json::array();
        for (const auto& m : *v) items.push_back({{"icon", m.icon}, {"model", RefJson(m.model)}});
        return items;
    });
}

void RegisterField(FieldRegistry& r, const char* name, std::vector<ListChallengeClass>* v) {
    r.Add(name, [v] {
        json items = json::array();
        for (const auto& c : *v) items.push_back({{"value", c.value}, {"model", RefJson(c.model)}});
        return items;
    });
}

}  // namespace

void RegisterModulesFields(FieldRegistry& registry) {
// The type and initial value are ignored here. The field's own spelling becomes its key, so
// renaming a field also changes the name that driver scripts must use.
#define LW_REGISTER_FIELD(type, name, initial) RegisterField(registry, #name, &Modules::name);
    LW_MODULES_PROGRESS_FIELDS(LW_REGISTER_FIELD)
    LW_MODULES_RUN_FIELDS(LW_REGISTER_FIELD)
    LW_MODULES_SETTINGS_FIELDS(LW_REGISTER_FIELD)
    LW_MODULES_SCENE_FIELDS(LW_REGISTER_FIELD)
#undef LW_REGISTER_FIELD
}

}  // namespace lw
