// Loading of the chaser and car templates; the "EnemyController" prefab type
// reads the chaser's clips and depths, and refuses unknown fields.
#include "game/runner/chaser_template.h"

#include <limits>
#include <map>
#include <string>

#include "engine/core/prefab.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_template.h"
#include "game/runner/shadow_fixed.h"

namespace lw {
namespace {


// Turns the two JSON templates into live objects. InstantiateFile makes sure the prefab types are
// registered, builds the file's tree and places its root; AddEnemyController, registered under its
// type name, fills the behaviour and hands the clip names to ReadClips. CreateChaser then insists
// on the behaviour and may add a shadow, while the car is used as built.
void ReadClips(EnemyController& enemy, JsonReader& clips) {
    const std::map<std::string, std::string*> slots{
        {"aniRun", &enemy.aniRun},     {"aniJump", &enemy.aniJump},     {"aniFall", &enemy.aniFall},
        {"aniStan", &enemy.aniStan},   {"aniAttack", &enemy.aniAttack}, {"aniIdleStart", &enemy.aniIdleStart},
    };
    clips.ExpectObject();
    for (const auto& [slot, target] : slots) {
        auto name = clips.Take(slot);
        // An absent slot is no error: the field keeps its value, and the play calls skip an empty
        // name.
        if (!name) continue;
        *target = name->Text();
        if (!SharedAnimations().Clip(*target)) name->Fail("unknown clip " + *target);
    }
    // Must follow the loop: the six known slots have been taken by then, so a name still left is a
    // misspelt one.
    clips.RejectUnknown();
}

void AddEnemyController(GameObject& object, JsonReader& p) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    auto& enemy = object.AddBehaviour<EnemyController>();
    if (auto clips = p.Take("clips")) ReadClips(enemy, *clips);
    enemy.numEditSpeed = p.Number("numEditSpeed", enemy.numEditSpeed);
    // At least 1, since the replay needs a past step besides the newest one.
    enemy.timeDelayFollow = p.Integer("timeDelayFollow", 1, kMax, enemy.timeDelayFollow);
    enemy.playAudio = p.Flag("playAudio", enemy.playAudio);
    enemy.speedMoveNearFar = p.Integer("speedMoveNearFar", kMin, kMax, enemy.speedMoveNearFar);
    enemy.pointZNear = p.Number("pointZNear", enemy.pointZNear);
    enemy.pointZFar = p.Number("pointZFar", enemy.pointZFar);
    enemy.pointX = p.Number("pointX", enemy.pointX);
    // Equal depths are refused too: -4 with -14 passes, -14 with -14 fails.
    if (enemy.pointZNear <= enemy.pointZFar) p.FailAt("pointZNear", "must lie nearer than pointZFar");
}

GameObject& InstantiateFile(World& world, const std::filesystem::path& file, const Vec3& point, GameObject* parent) {
    RegisterRunnerPrefabTypes();
    if (!HasBehaviourType("EnemyController")) RegisterBehaviourType("EnemyController", AddEnemyController);
    GameObject& root = Instantiate(world, LoadPrefab(file), parent);
    // Set after the build, so this point replaces the root position the template gave.
    root.SetPosition(point);
    return root;
}

}  // namespace

EnemyController& CreateChaser(World& world, const std::filesystem::path& contentDir, const Vec3& point,
                              GameObject* parent, std::uint32_t shadowLayers) {
    const std::filesystem::path file = contentDir / "characters" / "enemyLeft.json";
    GameObject& root = InstantiateFile(world, file, point, parent);
    auto* enemy = root.GetBehaviour<EnemyController>();
    if (!enemy) {
        // The tree is already in the world here, so it is removed before the throw leaves the
        // caller without a reference to it.
        world.DestroyImmediate(&root);
        throw ContentError(file.string(), 1, "the root has no EnemyController");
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

// Null both when no object has the tag and when the tagged one lacks the behaviour.
EnemyController* FindChaser(World& world) {
    GameObject* chaser = world.FindWithTag("Chaser");
    return chaser ? chaser->GetBehaviour<EnemyController>() : nullptr;
}

}  // namespace lw
