// Reading the power-up templates and carrying their looks over to the
// copies that hang on the hero.
#include "game/runner/power_up_models.h"

#include <limits>
#include <map>
#include <vector>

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

// A missing key gives the fallback whole. Three numbers leave alpha at the 1 set beforehand: [0.2,
// 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
Vec4 ReadColour(JsonReader& p, const char* key, Vec4 fallback) {
    auto v = p.Take(key);
    if (!v) return fallback;
    if (!v->Json().is_array() || (v->Size() != 3 && v->Size() != 4)) v->Fail("expected [r, g, b, a]");
    Vec4 c(1.0f);
    for (std::size_t i = 0; i < v->Size(); ++i) c[int(i)] = v->Item(i).Number();
    return c;
}

// The behaviour is added even when "setupItem" is absent, leaving a model with no attachment
// records. It is also where madeFrom lives, the mark by which copies are later matched to their
// template.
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
        // A mistyped key in a record is reported instead of silently leaving its default in place.
        r.RejectUnknown();
    }
}

// Each fallback is the emitter's own default, so a prefab lists only what differs from it. A
// setting added here must also be added to CopyLooks, or the copies on the hero will not get it.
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
    // The lower bound of 0 keeps a negative number from turning into a huge count in the cast to
    // size_t.
    e.maxParticles = static_cast<std::size_t>(
        p.Integer("maxParticles", 0, std::numeric_limits<int>::max(), static_cast<int>(e.maxParticles)));
}

void AddPlaySparksSkis(GameObject& object, JsonReader& p) {
    auto& sparks = object.AddBehaviour<PlaySparksSkis>();
    sparks.burstTime = p.Number("burstTime", sparks.burstTime);
    sparks.pathLeft = p.Text("parLeft", "");
    sparks.pathRight = p.Text("parRight", "");
}

// idSkis is the code BoardTemplate searches by, so a board whose prefab leaves it out is found
// only under the default id.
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

// The first registration of a type stays; later calls for the same name do nothing, which lets the
// whole set be registered again for another scene.
void Register(const std::string& type, BehaviourFactory factory) {
    if (!HasBehaviourType(type)) RegisterBehaviourType(type, std::move(factory));
}

GameObject& LoadTemplate(World& world, const fs::path& file, GameObject& holder) {
    return Instantiate(world, LoadPrefab(file), &holder);
}

// Copies of the models taken off a hero, kept hidden among the templates for
// the next use of the same model, so a pickup makes no new objects.
class PowerUpSpares : public Behaviour {
public:
    // Only finds the spare; it leaves the holder when ReuseSpare reparents it. The templates are
    // children of the same holder, but their madeFrom is not set to themselves, so a template is
    // not handed out as its own spare.
    GameObject* TakeSpare(const GameObject& model) const {
        for (const ObjectRef& ref : Object().Children()) {
            GameObject* child = ref.Get();
            const auto* add = child ? child->GetBehaviour<ItemAddHero>() : nullptr;
            if (add && add->madeFrom == model.Ref()) return child;
        }
        return nullptr;
    }
};

// The templates' holder keeps the spares.
PowerUpSpares* SparesOf(const GameObject& model) {
    // A model that does not hang directly under the templates' holder has no spares; callers then
    // copy it on attaching and destroy the copy on detaching.
    const GameObject* holder = model.Parent();
    return holder ? holder->GetBehaviour<PowerUpSpares>() : nullptr;
}

// Returns the behaviour already there or adds one, so that refreshing a spare does not give it a
// second renderer or emitter.
template <class T>
T& Own(GameObject& object) {
    auto* found = object.GetBehaviour<T>();
    return found ? *found : object.AddBehaviour<T>();
}

// The template's looks on the copy, whose tree walks in step with it (the
// copy keeps the template's child order): added to a new copy, put back on a
// spare.
void CopyLooks(const GameObject& from, GameObject& to) {
    if (const auto* mesh = from.GetBehaviour<MeshRenderer>()) {
        auto& copy = Own<MeshRenderer>(to);
        copy.mesh = mesh->mesh;
        copy.material = mesh->material;
        copy.tint = mesh->tint;
    }
    if (const auto* e = from.GetBehaviour<ParticleEmitter>()) {
        auto& copy = Own<ParticleEmitter>(to);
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
        // Comes after the settings, so the emitter starts over with the template's values.
        copy.Reset();
    }
    // Children are paired by index, and the walk ends with the shorter tree.
    for (std::size_t i = 0; i < from.ChildCount() && i < to.ChildCount(); ++i)
        if (const GameObject* child = from.Child(i)) CopyLooks(*child, *to.Child(i));
    // Handled after the recursion, so the children already carry their emitters when this
    // behaviour is added.
    if (const auto* sparks = from.GetBehaviour<PlaySparksSkis>()) {
        auto& copy = Own<PlaySparksSkis>(to);
        copy.burstTime = sparks->burstTime;
        copy.pathLeft = sparks->pathLeft;
        copy.pathRight = sparks->pathRight;
    }
}

// What the structural copy takes from the template, put back on a spare.
void CopyPoses(const GameObject& from, GameObject& to) {
    to.tag = from.tag;
    to.layer = from.layer;
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (std::size_t i = 0; i < from.ChildCount() && i < to.ChildCount(); ++i)
        if (const GameObject* child = from.Child(i)) CopyPoses(*child, *to.Child(i));
    // Set last, once the object and its children have their poses back.
    to.SetActive(from.ActiveSelf());
}

// Brings a spare back to its template's state before placing it: renewed first, then poses and
// looks, then taken out of the inactive holder. If it cannot be placed it returns to the holder,
// so it is kept for the next try and the caller gets null.
GameObject* ReuseSpare(GameObject& spare, GameObject* hero, std::string_view codeBody, const GameObject& model,
                       const std::string& name) {
    GameObject* holder = spare.Parent();
    spare.GetWorld().Renew(spare);
    CopyPoses(model, spare);
    CopyLooks(model, spare);
    spare.SetParent(nullptr, false);
    if (GameObject* placed = M::PlaceModelUseItem(spare, hero, codeBody, &model, name, true)) return placed;
    spare.SetParent(holder, false);
    return nullptr;
}

// Pairs a template file with the Modules reference that receives the loaded model.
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
    // Prefab types must be known before the first template below is instantiated.
    RegisterRunnerPrefabTypes();
    const fs::path items = contentDir / "items";
    GameObject& holder = world.Create("PowerUpTemplates");
    // Switched off before anything is loaded under it, so the templates and spares are never
    // active in the scene while they hang here.
    holder.SetActive(false);
    holder.AddBehaviour<PowerUpSpares>();
    const Accessory accessories[] = {
        {"shoe_left.json", &M::itemShoeLeft}, {"shoe_right.json", &M::itemShoeRight},
        {"magnet.json", &M::itemMagnet},      {"rocket.json", &M::itemRocket},
        {"cable.json", &M::itemCable},
    };
    for (const Accessory& a : accessories) {
        GameObject& model = LoadTemplate(world, items / a.file, holder);
        *a.field = model.Ref();
        // A spare from the start, so even the first pickup makes nothing.
        GameObject& spare = CopyObjectTree(model, &holder);
        CopyLooks(model, spare);
        // Without this mark TakeSpare could not match the spare to its model.
        if (auto* add = spare.GetBehaviour<ItemAddHero>()) add->madeFrom = model.Ref();
    }
    // The list is shared by all scenes, so references from an earlier one are dropped first.
    // Boards get no spare here: the first use of each makes a copy, which becomes the spare when
    // it is detached.
    M::listSkisUse.clear();
    for (const CatalogueCode& board : ReadCatalogueCodes(contentDir).hoverboards)
        M::listSkisUse.push_back(LoadTemplate(world, BoardTemplateFile(contentDir, board.code), holder).Ref());
    GameObject& lines = LoadTemplate(world, items / "speed_lines.json", holder);
    // Leaving the inactive holder would let the lines show, so they are switched off themselves on
    // the next line.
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
    // Get() also turns down a reference whose object is gone. With no board "999" in the list,
    // that code yields board "001"; if that is missing too, the reference is empty.
    const ObjectRef board = find(code);
    return board.Get() ? board : find(kFirstBoard);
}

GameObject* AttachPowerUpModel(GameObject* hero, std::string_view codeBody, const GameObject* model,
                               const std::string& name) {
    PowerUpSpares* spares = model ? SparesOf(*model) : nullptr;
    // Once a spare is found its result is final: a failed placement returns null and does not fall
    // through to making a copy.
    if (GameObject* spare = spares ? spares->TakeSpare(*model) : nullptr)
        return ReuseSpare(*spare, hero, codeBody, *model, name);
    GameObject* copy = M::SetModelUseItem(hero, codeBody, model, name, true);
    if (!copy) return nullptr;
    CopyLooks(*model, *copy);
    // Lets DetachPowerUpModel trace the copy back to its template and keep it as a spare.
    if (auto* add = copy->GetBehaviour<ItemAddHero>()) add->madeFrom = model->Ref();
    return copy;
}

// Counts first and reserves once per bone, since several models can share one. A bone with 3
// children that a magnet and two boards attach to is given room for 3 + 3 = 6. Records for another
// body, and bones this hero lacks, are skipped.
void MakeRoomForPowerUps(GameObject& hero, std::string_view codeBody) {
    std::vector<ObjectRef> models = {M::itemShoeLeft, M::itemShoeRight, M::itemMagnet, M::itemRocket, M::itemCable};
    models.insert(models.end(), M::listSkisUse.begin(), M::listSkisUse.end());
    std::map<GameObject*, std::size_t> carried;
    for (const ObjectRef& ref : models) {
        const GameObject* model = ref.Get();
        const auto* setup = model ? model->GetBehaviour<ItemAddHero>() : nullptr;
        if (!setup) continue;
        for (const auto& record : setup->setupItem)
            if (record.codeBody == codeBody)
                if (GameObject* bone = M::GetChildObject(&hero, record.nameBoneAdd)) ++carried[bone];
    }
    for (const auto& [bone, count] : carried) bone->ReserveChildren(bone->ChildCount() + count);
}

// Removes the one object the name search finds, and does nothing if there is none. It is parked
// only while its template still exists under a holder with spares; otherwise it is destroyed.
void DetachPowerUpModel(GameObject* hero, std::string_view name) {
    GameObject* item = M::GetChildObject(hero, name);
    if (!item) return;
    const auto* add = item->GetBehaviour<ItemAddHero>();
    const GameObject* model = add ? add->madeFrom.Get() : nullptr;
    PowerUpSpares* spares = model ? SparesOf(*model) : nullptr;
    if (spares) item->GetWorld().Park(item, &spares->Object());
    else item->GetWorld().Destroy(item);
}

}  // namespace lw
