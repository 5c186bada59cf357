// Prefab types of character templates and the loading of the run's hero;
// every field is checked, so a misspelt tuning name stops the start.
#include "game/runner/hero_template.h"

#include <limits>
#include <map>
#include <memory>

#include "engine/core/prefab.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/render/mesh_data.h"
#include "engine/scene_anim/scene_anim.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/runner/character_catalogue.h"
#include "game/runner/ground_shadow.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_parts.h"
#include "game/runner/power_up_models.h"
#include "game/track/magnet_controller.h"

namespace lw {
namespace {

using Json = nlohmann::json;

// Meshes are shared between every copy of a template part.
std::shared_ptr<const MeshData> ShapeMesh(const std::string& shape, const Vec3& size, const Vec3& offset,
                                          const JsonReader& p) {
    // The cache lives until the program ends and holds a reference to each mesh it made, so a mesh
    // outlasts every object that used it. It is filled lazily, on the first request for a shape.
    static std::map<std::string, std::shared_ptr<const MeshData>> cache;
    // The key is the shape's name followed by its six numbers, so a unit box without offset is
    // stored under box[1.0,1.0,1.0,0.0,0.0,0.0]. Colour is left out because it belongs to the
    // material: two boxes that differ only in colour share one mesh.
    const std::string key = shape + Json{size.x, size.y, size.z, offset.x, offset.y, offset.z}.dump();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    MeshData part;
    // Round shapes read size.x as a diameter: a cylinder of size (2, 3, 5) gets radius 1 and
    // height 3, and its z is ignored. A sphere uses x alone.
    if (shape == "box") part = MakeBox(size);
    else if (shape == "sphere") part = MakeSphere(size.x * 0.5f, 12, 8);
    else if (shape == "cylinder") part = MakeCylinder(size.x * 0.5f, size.y, 10);
    else if (shape == "wedge") part = MakeWedge(size);
    else p.FailAt("shape", "expected box, sphere, cylinder or wedge");
    // The offset is baked into the vertices, so it moves the drawn shape without moving the
    // object, its children or its collider.
    auto mesh = std::make_shared<MeshData>();
    AppendMesh(*mesh, part, glm::translate(Mat4(1.0f), offset));
    cache.emplace(key, mesh);
    return mesh;
}

// Size defaults to a unit cube and offset to zero, so an entry without fields draws a unit box at
// the object's origin.
void AddMeshShape(GameObject& object, JsonReader& p) {
    const std::string shape = p.Text("shape", "box");
    const Vec3 size = p.Vector3("size", Vec3(1.0f));
    const Vec3 offset = p.Vector3("offset", Vec3(0.0f));
    Material material;
    // A template gives three colour components and alpha is fixed at 1. Without the field the
    // material keeps its default base colour.
    if (auto colour = p.Take("colour")) material.baseColour = Vec4(colour->Vector3(), 1.0f);
    object.AddBehaviour<MeshRenderer>(ShapeMesh(shape, size, offset, p), material);
}

void AddRigidbody(GameObject& object, JsonReader& p) {
    auto& body = object.AddBehaviour<Rigidbody>();
    // The list holds one flag per axis in the order x, y, z: [true, false, true] locks x and z and
    // leaves y free. Without the field the body keeps its own defaults.
    if (auto axes = p.Take("lockedAxes")) {
        if (!axes->Json().is_array() || axes->Size() != 3) axes->Fail("expected [x, y, z]");
        for (std::size_t i = 0; i < 3; ++i) body.lockedAxes[static_cast<int>(i)] = axes->Item(i).Flag();
    }
    body.kinematic = p.Flag("kinematic", false);
    body.useGravity = p.Flag("useGravity", true);
}

// An entry without fields makes a solid unit box centred on the object; a trigger has to be asked
// for.
void AddBoxCollider(GameObject& object, JsonReader& p) {
    const Vec3 size = p.Vector3("size", Vec3(1.0f));
    const Vec3 centre = p.Vector3("centre", Vec3(0.0f));
    object.AddBehaviour<BoxCollider>(size, centre, p.Flag("trigger", false));
}

// Overwrites the hero's numbers in place. Each current value is passed as the default, so a
// template lists only the numbers it changes and the rest keep the values set in the class.
void ReadTuning(HeroController& hero, JsonReader& tuning) {
    // The table ties each name in the template to the address of its field. A new tuning field
    // needs a row here, or RejectUnknown refuses its name.
    const std::map<std::string, float*> fields{
        {"numSpeedAni", &hero.numSpeedAni},         {"numSpeedAct", &hero.numSpeedAct},
        {"moveLeftRight", &hero.moveLeftRight},     {"speedMoveLeftRight", &hero.speedMoveLeftRight},
        {"speedMoveBack", &hero.speedMoveBack},     {"jumpNormalHeight", &hero.jumpNormalHeight},
        {"speedJumpNormal", &hero.speedJumpNormal}, {"jumpPowerHeight", &hero.jumpPowerHeight},
        {"speedJumpPower", &hero.speedJumpPower},   {"jumpRocketHeight", &hero.jumpRocketHeight},
        {"speedJumpRocket", &hero.speedJumpRocket}, {"jumpJumperHeight", &hero.jumpJumperHeight},
        {"speedJumpJumper", &hero.speedJumpJumper}, {"jumpCableHeight", &hero.jumpCableHeight},
        {"speedJumpCable", &hero.speedJumpCable},   {"jumpBonusHeight", &hero.jumpBonusHeight},
        {"speedJumpBonus", &hero.speedJumpBonus},   {"balloonHeight", &hero.balloonHeight},
        {"speedBalloonFly", &hero.speedBalloonFly}, {"timeFallJumper", &hero.timeFallJumper},
        {"timeFallPower", &hero.timeFallPower},     {"timeFallNormal", &hero.timeFallNormal},
        {"costHero", &hero.costHero},
    };
    tuning.ExpectObject();
    for (const auto& [key, target] : fields) *target = tuning.Number(key, *target);
    // This has to follow the loop: a name counts as unknown only once every known one has been
    // read.
    tuning.RejectUnknown();
}

// Fills the hero's clip slots. A slot takes either one clip name or a list, and a single name
// becomes a list of one, so later code deals with lists only.
void ReadClips(HeroController& hero, JsonReader& slots) {
    slots.ExpectObject();
    for (const auto& [slot, value] : slots.Json().items()) {
        JsonReader names = *slots.Take(slot);
        std::vector<std::string> clips;
        if (value.is_array()) {
            for (std::size_t i = 0; i < names.Size(); ++i) clips.push_back(names.Item(i).Text());
        } else if (value.is_string()) {
            clips.push_back(names.Text());
        } else {
            names.Fail("expected a clip name or a list of them");
        }
        // Names are checked before the slot is assigned. An empty list has nothing to check and
        // leaves the slot present but empty.
        for (const std::string& name : clips)
            if (!SharedAnimations().Clip(name)) names.Fail("unknown clip " + name);
        // The whole list is replaced, not extended, so a template that names a slot must give all
        // its clips.
        hero.clips[slot] = std::move(clips);
    }
}

// Copies a template's fields onto a new controller. Optional fields fall back to the controller's
// own values, and clip names are looked up at once, while paths are only stored, for CreateHero to
// check.
void AddHeroController(GameObject& object, JsonReader& p) {
    auto& hero = object.AddBehaviour<HeroController>();
    hero.idHero = p.Text("idHero", hero.idHero);
    hero.codeBody = p.Text("codeBody", hero.codeBody);
    // The bounds span the whole int range, so they only keep out numbers that an int cannot hold.
    hero.noteHero = p.Integer("noteHero", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), hero.noteHero);
    hero.pointShowHero = p.Text("pointShowHero", "");
    if (auto hide = p.Take("listObjectHide")) {
        if (!hide->Json().is_array()) hide->Fail("expected a list of paths below the root");
        for (std::size_t i = 0; i < hide->Size(); ++i) hero.listObjectHide.push_back(hide->Item(i).Text());
    }
    if (auto stun = p.Take("modelIdelStun")) {
        hero.modelIdelStun = stun->Text();
        if (!SharedAnimations().Clip(hero.modelIdelStun)) stun->Fail("unknown clip " + hero.modelIdelStun);
    }
    // Pairs each key with the member it fills, so the win and lose clips go through the same
    // lookup and error.
    for (auto [key, clip] : {std::pair{"modelIdelWin", &hero.modelIdelWin}, std::pair{"modelIdelLose", &hero.modelIdelLose}})
        if (auto field = p.Take(key)) {
            *clip = field->Text();
            if (!SharedAnimations().Clip(*clip)) field->Fail("unknown clip " + *clip);
        }
    hero.iconSale = p.Text("iconSale", hero.iconSale);
    if (auto tuning = p.Take("tuning")) ReadTuning(hero, *tuning);
    if (auto clips = p.Take("clips")) ReadClips(hero, *clips);
}

}  // namespace

// The names registered here are the ones templates use to ask for a behaviour, so renaming one
// means changing the templates too.
void RegisterRunnerPrefabTypes() {
    RegisterBehaviourType("MeshShape", AddMeshShape);
    RegisterBehaviourType("Rigidbody", AddRigidbody);
    RegisterBehaviourType("BoxCollider", AddBoxCollider);
    RegisterBehaviourType("AnimationPlayer", [](GameObject& o, JsonReader&) { o.AddBehaviour<AnimationPlayer>(); });
    RegisterBehaviourType("HeroController", AddHeroController);
    RegisterPowerUpPrefabTypes();
    RegisterMagnetTemplateType();
}

HeroController& CreateHero(World& world, const std::filesystem::path& contentDir, const std::string& code,
                           RunLifecycle* lifecycle) {
    // Registration comes before loading, because the template names its behaviours by these types.
    RegisterRunnerPrefabTypes();
    const std::filesystem::path file = CharacterTemplateFile(contentDir, CatalogueCharacterCode(contentDir, code));
    GameObject* root = &Instantiate(world, LoadPrefab(file));
    auto* hero = root->GetBehaviour<HeroController>();
    if (!hero) {
        // The object is already in the world at this point, so it is destroyed before the throw;
        // otherwise a failed load would leave a stray hero behind.
        world.DestroyImmediate(root);
        throw ContentError(file.string(), 1, "the root has no HeroController");
    }
    // Paths are checked here, where the template's children exist.
    std::vector<std::string> paths = hero->listObjectHide;
    // An empty pointShowHero means the template names none, so it is not looked up. The path is
    // added to a local copy, which keeps it out of the hero's own listObjectHide.
    if (!hero->pointShowHero.empty()) paths.push_back(hero->pointShowHero);
    for (const std::string& path : paths)
        if (!root->FindChild(path)) {
            world.DestroyImmediate(root);
            throw ContentError(file.string(), 1, "no child " + path + " below the root");
        }
    // This may be null, as it is by default; GuideStep tests it before each use.
    hero->lifecycle = lifecycle;
    // The shadow is optional: a template without a child of this name simply gets no GroundShadow.
    if (GameObject* shadow = root->FindChild(kHeroShadowName)) shadow->AddBehaviour<GroundShadow>();
    // Set only after the checks have passed, so a failed creation leaves the previous
    // mainCharacter in place.
    Modules::mainCharacter = root->Ref();
    return *hero;
}

}  // namespace lw
