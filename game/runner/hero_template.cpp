// Prefab types of character templates and the loading of the run's hero;
// every field is checked, so a misspelt tuning name stops the start.
#include "game/runner/hero_template.h"

#include <fstream>
#include <map>
#include <memory>

#include "engine/core/prefab.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/render/mesh_data.h"
#include "engine/scene_anim/scene_anim.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"
#include "game/runner/power_up_models.h"
#include "game/track/magnet_controller.h"

namespace lw {
namespace {

using Json = nlohmann::json;

Vec3 ReadVec3(const Json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) throw ContentError(where + ": expected [x, y, z]");
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!value[i].is_number()) throw ContentError(where + ": expected numbers");
        v[i] = value[i].get<float>();
    }
    return v;
}

void CheckKeys(const Json& params, std::initializer_list<std::string_view> allowed, const std::string& where) {
    if (!params.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [key, value] : params.items()) {
        if (key == "type") continue;
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        if (!known) throw ContentError(where + "." + key + ": unknown field");
    }
}

// Meshes are shared between every copy of a template part.
std::shared_ptr<const MeshData> ShapeMesh(const std::string& shape, const Vec3& size, const Vec3& offset,
                                          const std::string& where) {
    static std::map<std::string, std::shared_ptr<const MeshData>> cache;
    const std::string key = shape + Json{size.x, size.y, size.z, offset.x, offset.y, offset.z}.dump();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    MeshData part;
    if (shape == "box") part = MakeBox(size);
    else if (shape == "sphere") part = MakeSphere(size.x * 0.5f, 12, 8);
    else if (shape == "cylinder") part = MakeCylinder(size.x * 0.5f, size.y, 10);
    else if (shape == "wedge") part = MakeWedge(size);
    else throw ContentError(where + ".shape: expected box, sphere, cylinder or wedge");
    auto mesh = std::make_shared<MeshData>();
    AppendMesh(*mesh, part, glm::translate(Mat4(1.0f), offset));
    cache.emplace(key, mesh);
    return mesh;
}

void AddMeshShape(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".MeshShape";
    CheckKeys(p, {"shape", "size", "offset", "colour"}, where);
    const std::string shape = p.value("shape", std::string("box"));
    const Vec3 size = p.contains("size") ? ReadVec3(p["size"], where + ".size") : Vec3(1.0f);
    const Vec3 offset = p.contains("offset") ? ReadVec3(p["offset"], where + ".offset") : Vec3(0.0f);
    Material material;
    if (p.contains("colour")) material.baseColour = Vec4(ReadVec3(p["colour"], where + ".colour"), 1.0f);
    object.AddBehaviour<MeshRenderer>(ShapeMesh(shape, size, offset, where), material);
}

void AddRigidbody(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".Rigidbody";
    CheckKeys(p, {"lockedAxes", "kinematic", "useGravity"}, where);
    auto& body = object.AddBehaviour<Rigidbody>();
    if (p.contains("lockedAxes")) {
        const Json& axes = p["lockedAxes"];
        if (!axes.is_array() || axes.size() != 3) throw ContentError(where + ".lockedAxes: expected [x, y, z]");
        for (int i = 0; i < 3; ++i) body.lockedAxes[i] = axes[i].get<bool>();
    }
    body.kinematic = p.value("kinematic", false);
    body.useGravity = p.value("useGravity", true);
}

void AddBoxCollider(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".BoxCollider";
    CheckKeys(p, {"size", "centre", "trigger"}, where);
    const Vec3 size = p.contains("size") ? ReadVec3(p["size"], where + ".size") : Vec3(1.0f);
    const Vec3 centre = p.contains("centre") ? ReadVec3(p["centre"], where + ".centre") : Vec3(0.0f);
    object.AddBehaviour<BoxCollider>(size, centre, p.value("trigger", false));
}

void ReadTuning(HeroController& hero, const Json& tuning, const std::string& where) {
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
    if (!tuning.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [key, value] : tuning.items()) {
        const auto field = fields.find(key);
        if (field == fields.end()) throw ContentError(where + "." + key + ": unknown tuning field");
        if (!value.is_number()) throw ContentError(where + "." + key + ": expected a number");
        *field->second = value.get<float>();
    }
}

void ReadClips(HeroController& hero, const Json& slots, const std::string& where) {
    if (!slots.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [slot, value] : slots.items()) {
        const std::string at = where + "." + slot;
        std::vector<std::string> names;
        if (value.is_string()) names.push_back(value.get<std::string>());
        else if (value.is_array())
            for (const Json& name : value) {
                if (!name.is_string()) throw ContentError(at + ": expected clip names");
                names.push_back(name.get<std::string>());
            }
        else throw ContentError(at + ": expected a clip name or a list of them");
        for (const std::string& name : names)
            if (!SharedAnimations().Clip(name)) throw ContentError(at + ": unknown clip " + name);
        hero.clips[slot] = std::move(names);
    }
}

void AddHeroController(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".HeroController";
    CheckKeys(p, {"idHero", "codeBody", "noteHero", "tuning", "clips"}, where);
    auto& hero = object.AddBehaviour<HeroController>();
    hero.idHero = p.value("idHero", hero.idHero);
    hero.codeBody = p.value("codeBody", hero.codeBody);
    hero.noteHero = p.value("noteHero", hero.noteHero);
    if (p.contains("tuning")) ReadTuning(hero, p["tuning"], where + ".tuning");
    if (p.contains("clips")) ReadClips(hero, p["clips"], where + ".clips");
}

}  // namespace

void RegisterRunnerPrefabTypes() {
    RegisterBehaviourType("MeshShape", AddMeshShape);
    RegisterBehaviourType("Rigidbody", AddRigidbody);
    RegisterBehaviourType("BoxCollider", AddBoxCollider);
    RegisterBehaviourType("AnimationPlayer", [](GameObject& o, const Json& p) {
        CheckKeys(p, {}, o.Name() + ".AnimationPlayer");
        o.AddBehaviour<AnimationPlayer>();
    });
    RegisterBehaviourType("HeroController", AddHeroController);
    RegisterPowerUpPrefabTypes();
    RegisterMagnetTemplateType();
}

HeroController& CreateHero(World& world, const std::filesystem::path& contentDir, const std::string& code,
                           RunLifecycle* lifecycle) {
    RegisterRunnerPrefabTypes();
    const std::filesystem::path file = contentDir / "characters" / (code + ".json");
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    Json data;
    try {
        data = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    const PrefabNode prefab = ParsePrefab(data, file.string());
    GameObject* root = nullptr;
    try {
        root = &Instantiate(world, prefab);
    } catch (const ContentError& e) {
        throw ContentError(file.string() + ": " + e.what());
    } catch (const Json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    auto* hero = root->GetBehaviour<HeroController>();
    if (!hero) {
        world.DestroyImmediate(root);
        throw ContentError(file.string() + ": the root has no HeroController");
    }
    hero->lifecycle = lifecycle;
    Modules::mainCharacter = root->Ref();
    return *hero;
}

}  // namespace lw
