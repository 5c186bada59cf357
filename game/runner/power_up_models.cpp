// Reading the power-up templates and carrying their looks over to the
// copies that hang on the hero.
#include "game/runner/power_up_models.h"

#include <limits>

#include "engine/core/prefab.h"
#include "engine/graphics/scene_graphics.h"
#include "game/core/item_add_hero.h"
#include "game/core/modules.h"
#include "game/runner/add_change_mesh.h"
#include "game/runner/character_catalogue.h"
#include "game/runner/hero_template.h"
#include "game/runner/hoverboard.h"
#include "game/runner/hoverboard_look.h"

namespace lw {
namespace {

using M = Modules;
namespace fs = std::filesystem;

Vec4 ReadColour(JsonReader& p, const char* key, Vec4 fallback) {
    auto v = p.Take(key);
    if (!v) return fallback;
    if (!v->Json().is_array() || (v->Size() != 3 && v->Size() != 4)) v->Fail("expected [r, g, b, a]");
    Vec4 c(1.0f);
    for (std::size_t i = 0; i < v->Size(); ++i) c[int(i)] = v->Item(i).Number();
    return c;
}

void AddItemAddHero(GameObject& object, JsonReader& p) {
    auto& setup = object.AddBehaviour<ItemAddHero>();
    auto list = p.Take("setupItem");
    if (!list) return;
    list->ExpectArray();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        JsonReader r = list->Item(i);
        r.ExpectObject();
        setup.setupItem.push_back({r.Text("codeBody", ""), r.Text("nameBoneAdd", ""), r.Vector3("localPoint", Vec3(0.0f)),
                                   r.Vector3("localAngle", Vec3(0.0f)), r.Vector3("localScale", Vec3(1.0f))});
        r.RejectUnknown();
    }
}

void AddParticleEmitter(GameObject& object, JsonReader& p) {
    auto& e = object.AddBehaviour<ParticleEmitter>();
    e.ratePerSecond = p.Number("ratePerSecond", e.ratePerSecond);
    e.lifetime = p.Number("lifetime", e.lifetime);
    e.startSize = p.Number("startSize", e.startSize);
    e.endSize = p.Number("endSize", e.endSize);
    e.velocity = p.Vector3("velocity", e.velocity);
    e.spread = p.Vector3("spread", e.spread);
    e.startColour = ReadColour(p, "startColour", e.startColour);
    e.endColour = ReadColour(p, "endColour", e.endColour);
    e.emitting = p.Flag("emitting", e.emitting);
    e.additive = p.Flag("additive", e.additive);
    e.maxParticles = static_cast<std::size_t>(
        p.Integer("maxParticles", 0, std::numeric_limits<int>::max(), static_cast<int>(e.maxParticles)));
}

void AddPlaySparksSkis(GameObject& object, JsonReader& p) {
    auto& sparks = object.AddBehaviour<PlaySparksSkis>();
    sparks.burstTime = p.Number("burstTime", sparks.burstTime);
    sparks.pathLeft = p.Text("parLeft", "");
    sparks.pathRight = p.Text("parRight", "");
}

void AddSkisController(GameObject& object, JsonReader& p) {
    auto& skis = object.AddBehaviour<SkisController>();
    skis.idSkis = p.Text("idSkis", skis.idSkis);
    skis.costSkis = p.Number("costSkis", skis.costSkis);
    skis.noteSkis = p.Integer("noteSkis", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), skis.noteSkis);
    skis.iconSale = p.Text("iconSale", skis.iconSale);
}

void AddCheckUseSkis(GameObject& object, JsonReader& p) {
    auto& check = object.AddBehaviour<CheckUseSkis>();
    check.boneControllSkis = p.Text("boneControllSkis", "");
    check.meshShowSkis = p.Text("meshShowSkis", "");
}

void Register(const std::string& type, BehaviourFactory factory) {
    if (!HasBehaviourType(type)) RegisterBehaviourType(type, std::move(factory));
}

GameObject& LoadTemplate(World& world, const fs::path& file, GameObject& holder) {
    return Instantiate(world, LoadPrefab(file), &holder);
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
    Register("ChangeMeshHoverboard", [](GameObject& o, JsonReader&) { o.AddBehaviour<ChangeMeshHoverboard>(); });
    Register("AddChangeMesh", AddAddChangeMesh);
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
    for (const CatalogueCode& board : ReadCatalogueCodes(contentDir).hoverboards)
        M::listSkisUse.push_back(LoadTemplate(world, BoardTemplateFile(contentDir, board.code), holder).Ref());
    GameObject& lines = LoadTemplate(world, items / "speed_lines.json", holder);
    lines.SetParent(camera, false);
    lines.SetActive(false);
    M::parSpeedFly = lines.Ref();
}

ObjectRef BoardTemplate(std::string_view code) {
    const auto find = [](std::string_view id) {
        for (const ObjectRef& board : M::listSkisUse) {
            const GameObject* o = board.Get();
            const auto* skis = o ? o->GetBehaviour<SkisController>() : nullptr;
            if (skis && skis->idSkis == id) return board;
        }
        return ObjectRef();
    };
    const ObjectRef board = find(code);
    return board.Get() ? board : find(kFirstBoard);
}

GameObject* AttachPowerUpModel(GameObject* hero, std::string_view codeBody, const GameObject* model,
                               const std::string& name) {
    bool shownAgain = false;
    GameObject* copy = M::SetModelUseItem(hero, codeBody, model, name, true, &shownAgain);
    if (copy && model && !shownAgain) CopyLooks(*model, *copy);
    return copy;
}

}  // namespace lw
