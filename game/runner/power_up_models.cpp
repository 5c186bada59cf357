// Reading the power-up templates and carrying their looks over to the
// copies that hang on the hero.
#include "game/runner/power_up_models.h"

#include <fstream>

#include "engine/core/prefab.h"
#include "engine/graphics/scene_graphics.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/runner/hero_template.h"
#include "game/runner/hoverboard.h"

namespace lw {
namespace {

using Json = nlohmann::json;
using M = Modules;
namespace fs = std::filesystem;

Vec3 ReadVec3(const Json& p, const char* key, Vec3 fallback, const std::string& where) {
    if (!p.contains(key)) return fallback;
    const Json& v = p[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw ContentError(where + "." + key + ": expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Vec4 ReadColour(const Json& p, const char* key, Vec4 fallback, const std::string& where) {
    if (!p.contains(key)) return fallback;
    const Json& v = p[key];
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throw ContentError(where + "." + key + ": expected [r, g, b, a]");
    Vec4 c(1.0f);
    for (std::size_t i = 0; i < v.size(); ++i) c[int(i)] = v[i].get<float>();
    return c;
}

void CheckKeys(const Json& p, std::initializer_list<std::string_view> allowed, const std::string& where) {
    if (!p.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [key, value] : p.items()) {
        if (key == "type") continue;
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        if (!known) throw ContentError(where + "." + key + ": unknown field");
    }
}

void AddItemAddHero(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".ItemAddHero";
    CheckKeys(p, {"setupItem"}, where);
    auto& setup = object.AddBehaviour<ItemAddHero>();
    for (const Json& r : p.value("setupItem", Json::array())) {
        CheckKeys(r, {"codeBody", "nameBoneAdd", "localPoint", "localAngle", "localScale"}, where + ".setupItem");
        setup.setupItem.push_back({r.value("codeBody", std::string()), r.value("nameBoneAdd", std::string()),
                                   ReadVec3(r, "localPoint", Vec3(0.0f), where), ReadVec3(r, "localAngle", Vec3(0.0f), where),
                                   ReadVec3(r, "localScale", Vec3(1.0f), where)});
    }
}

void AddParticleEmitter(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".ParticleEmitter";
    CheckKeys(p, {"ratePerSecond", "lifetime", "startSize", "endSize", "velocity", "spread", "startColour",
                  "endColour", "emitting", "additive", "maxParticles"},
              where);
    auto& e = object.AddBehaviour<ParticleEmitter>();
    e.ratePerSecond = p.value("ratePerSecond", e.ratePerSecond);
    e.lifetime = p.value("lifetime", e.lifetime);
    e.startSize = p.value("startSize", e.startSize);
    e.endSize = p.value("endSize", e.endSize);
    e.velocity = ReadVec3(p, "velocity", e.velocity, where);
    e.spread = ReadVec3(p, "spread", e.spread, where);
    e.startColour = ReadColour(p, "startColour", e.startColour, where);
    e.endColour = ReadColour(p, "endColour", e.endColour, where);
    e.emitting = p.value("emitting", e.emitting);
    e.additive = p.value("additive", e.additive);
    e.maxParticles = p.value("maxParticles", e.maxParticles);
}

void AddPlaySparksSkis(GameObject& object, const Json& p) {
    CheckKeys(p, {"parLeft", "parRight", "burstTime"}, object.Name() + ".PlaySparksSkis");
    auto& sparks = object.AddBehaviour<PlaySparksSkis>();
    sparks.burstTime = p.value("burstTime", sparks.burstTime);
    sparks.pathLeft = p.value("parLeft", std::string());
    sparks.pathRight = p.value("parRight", std::string());
}

void AddSkisController(GameObject& object, const Json& p) {
    CheckKeys(p, {"idSkis", "costSkis", "noteSkis", "iconSale"}, object.Name() + ".SkisController");
    auto& skis = object.AddBehaviour<SkisController>();
    skis.idSkis = p.value("idSkis", skis.idSkis);
    skis.costSkis = p.value("costSkis", skis.costSkis);
    skis.noteSkis = p.value("noteSkis", skis.noteSkis);
    skis.iconSale = p.value("iconSale", skis.iconSale);
}

void AddCheckUseSkis(GameObject& object, const Json& p) {
    CheckKeys(p, {"boneControllSkis", "meshShowSkis"}, object.Name() + ".CheckUseSkis");
    auto& check = object.AddBehaviour<CheckUseSkis>();
    check.boneControllSkis = p.value("boneControllSkis", std::string());
    check.meshShowSkis = p.value("meshShowSkis", std::string());
}

void Register(const std::string& type, BehaviourFactory factory) {
    if (!HasBehaviourType(type)) RegisterBehaviourType(type, std::move(factory));
}

GameObject& LoadTemplate(World& world, const fs::path& file, GameObject& holder) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    try {
        return Instantiate(world, ParsePrefab(Json::parse(in), file.string()), &holder);
    } catch (const ContentError& e) {
        throw ContentError(file.string() + ": " + e.what());
    } catch (const Json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
}

// The copy keeps the template's child order, so the trees walk in step.
void CopyLooks(const GameObject& from, GameObject& to) {
    if (const auto* mesh = from.GetBehaviour<MeshRenderer>()) {
        auto& copy = to.AddBehaviour<MeshRenderer>(mesh->mesh, mesh->material);
        copy.tint = mesh->tint;
    }
    if (const auto* e = from.GetBehaviour<ParticleEmitter>()) {
        auto& copy = to.AddBehaviour<ParticleEmitter>();
        copy.ratePerSecond = e->ratePerSecond;
        copy.lifetime = e->lifetime;
        copy.startSize = e->startSize;
        copy.endSize = e->endSize;
        copy.velocity = e->velocity;
        copy.spread = e->spread;
        copy.startColour = e->startColour;
        copy.endColour = e->endColour;
        copy.emitting = e->emitting;
        copy.additive = e->additive;
        copy.maxParticles = e->maxParticles;
    }
    for (std::size_t i = 0; i < from.ChildCount() && i < to.ChildCount(); ++i)
        if (const GameObject* child = from.Child(i)) CopyLooks(*child, *to.Child(i));
    if (const auto* sparks = from.GetBehaviour<PlaySparksSkis>()) {
        auto& copy = to.AddBehaviour<PlaySparksSkis>();
        copy.burstTime = sparks->burstTime;
        copy.pathLeft = sparks->pathLeft;
        copy.pathRight = sparks->pathRight;
    }
}

struct Accessory {
    const char* file;
    ObjectRef* field;
};

}  // namespace

void RegisterPowerUpPrefabTypes() {
    Register("ItemAddHero", AddItemAddHero);
    Register("ParticleEmitter", AddParticleEmitter);
    Register("PlaySparksSkis", AddPlaySparksSkis);
    Register("SkisController", AddSkisController);
    Register("CheckUseSkis", AddCheckUseSkis);
}

void BuildPowerUps(World& world, const fs::path& contentDir, GameObject* camera) {
    RegisterRunnerPrefabTypes();
    const fs::path items = contentDir / "items";
    GameObject& holder = world.Create("PowerUpTemplates");
    holder.SetActive(false);
    const Accessory accessories[] = {
        {"shoe_left.json", &M::itemShoeLeft}, {"shoe_right.json", &M::itemShoeRight},
        {"magnet.json", &M::itemMagnet},      {"rocket.json", &M::itemRocket},
        {"cable.json", &M::itemCable},
    };
    for (const Accessory& a : accessories) *a.field = LoadTemplate(world, items / a.file, holder).Ref();
    M::listSkisUse.clear();
    for (const char* board : {"hoverboard_001.json", "hoverboard_002.json"})
        M::listSkisUse.push_back(LoadTemplate(world, items / board, holder).Ref());
    GameObject& lines = LoadTemplate(world, items / "speed_lines.json", holder);
    lines.SetParent(camera, false);
    lines.SetActive(false);
    M::parSpeedFly = lines.Ref();
}

ObjectRef BoardTemplate(std::string_view code) {
    for (const ObjectRef& board : M::listSkisUse) {
        const GameObject* o = board.Get();
        const auto* skis = o ? o->GetBehaviour<SkisController>() : nullptr;
        if (skis && skis->idSkis == code) return board;
    }
    return {};
}

GameObject* AttachPowerUpModel(GameObject* hero, std::string_view codeBody, const GameObject* model,
                               const std::string& name) {
    GameObject* copy = M::SetModelUseItem(hero, codeBody, model, name, true);
    if (copy && model) CopyLooks(*model, *copy);
    return copy;
}

}  // namespace lw
