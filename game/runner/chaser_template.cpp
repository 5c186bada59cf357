// Loading of the chaser and car templates; the "EnemyController" prefab type
// reads the chaser's clips and depths, and refuses unknown fields.
#include "game/runner/chaser_template.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/prefab.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_template.h"
#include "game/runner/shadow_fixed.h"

namespace lw {
namespace {

using Json = nlohmann::json;

void ReadClips(EnemyController& enemy, const Json& clips, const std::string& where) {
    const std::map<std::string, std::string*> slots{
        {"aniRun", &enemy.aniRun},     {"aniJump", &enemy.aniJump},     {"aniFall", &enemy.aniFall},
        {"aniStan", &enemy.aniStan},   {"aniAttack", &enemy.aniAttack}, {"aniIdleStart", &enemy.aniIdleStart},
    };
    if (!clips.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [slot, value] : clips.items()) {
        const auto found = slots.find(slot);
        if (found == slots.end()) throw ContentError(where + "." + slot + ": unknown clip slot");
        if (!value.is_string()) throw ContentError(where + "." + slot + ": expected a clip name");
        if (!SharedAnimations().Clip(value.get<std::string>()))
            throw ContentError(where + "." + slot + ": unknown clip " + value.get<std::string>());
        *found->second = value.get<std::string>();
    }
}

template <class T>
void Read(const Json& p, const char* key, T& into, const std::string& where) {
    if (!p.contains(key)) return;
    const Json& value = p[key];
    const bool fits = std::is_same_v<T, bool> ? value.is_boolean() : value.is_number();
    if (!fits) throw ContentError(where + "." + key + (std::is_same_v<T, bool> ? ": expected true or false" : ": expected a number"));
    into = value.get<T>();
}

void AddEnemyController(GameObject& object, const Json& p) {
    const std::string where = object.Name() + ".EnemyController";
    static const char* const known[] = {"type",      "clips",      "numEditSpeed", "timeDelayFollow", "playAudio",
                                        "speedMoveNearFar", "pointZNear", "pointZFar",    "pointX"};
    for (const auto& [key, value] : p.items())
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            throw ContentError(where + "." + key + ": unknown field");
    auto& enemy = object.AddBehaviour<EnemyController>();
    if (p.contains("clips")) ReadClips(enemy, p["clips"], where + ".clips");
    Read(p, "numEditSpeed", enemy.numEditSpeed, where);
    Read(p, "timeDelayFollow", enemy.timeDelayFollow, where);
    Read(p, "playAudio", enemy.playAudio, where);
    Read(p, "speedMoveNearFar", enemy.speedMoveNearFar, where);
    Read(p, "pointZNear", enemy.pointZNear, where);
    Read(p, "pointZFar", enemy.pointZFar, where);
    Read(p, "pointX", enemy.pointX, where);
    if (enemy.timeDelayFollow < 1) throw ContentError(where + ".timeDelayFollow: expected at least 1");
    if (enemy.pointZNear <= enemy.pointZFar) throw ContentError(where + ".pointZNear: must lie nearer than pointZFar");
}

GameObject& InstantiateFile(World& world, const std::filesystem::path& file, const Vec3& point, GameObject* parent) {
    RegisterRunnerPrefabTypes();
    if (!HasBehaviourType("EnemyController")) RegisterBehaviourType("EnemyController", AddEnemyController);
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    try {
        const PrefabNode prefab = ParsePrefab(Json::parse(in), file.string());
        GameObject& root = Instantiate(world, prefab, parent);
        root.SetPosition(point);
        return root;
    } catch (const ContentError& e) {
        throw ContentError(file.string() + ": " + e.what());
    } catch (const Json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
}

}  // namespace

EnemyController& CreateChaser(World& world, const std::filesystem::path& contentDir, const Vec3& point,
                              GameObject* parent, std::uint32_t shadowLayers) {
    const std::filesystem::path file = contentDir / "characters" / "enemyLeft.json";
    GameObject& root = InstantiateFile(world, file, point, parent);
    auto* enemy = root.GetBehaviour<EnemyController>();
    if (!enemy) {
        world.DestroyImmediate(&root);
        throw ContentError(file.string() + ": the root has no EnemyController");
    }
    if (shadowLayers != 0) {
        auto& shadow = root.AddBehaviour<ShadowFixed>();
        shadow.fakeShadow = BlobShadowTemplate(1.1f);
        shadow.colliderAllow = shadowLayers;
    }
    return *enemy;
}

GameObject& CreatePoliceCar(World& world, const std::filesystem::path& contentDir, const Vec3& point,
                            GameObject* parent) {
    return InstantiateFile(world, contentDir / "characters" / "policeCar.json", point, parent);
}

EnemyController* FindChaser(World& world) {
    GameObject* chaser = world.FindWithTag("Chaser");
    return chaser ? chaser->GetBehaviour<EnemyController>() : nullptr;
}

}  // namespace lw
