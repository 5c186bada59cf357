// Main-scene assembly of the track and its dump fields.
#include "game/track/track_scene.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/graphics/scene_graphics.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/track/bonus_road_down.h"
#include "game/track/item_information.h"
#include "game/track/track_layers.h"
#include "game/track/scenery_meshes.h"
#include "game/track/track_meshes.h"

namespace lw {
namespace {

constexpr int kSkyCoins = 24;
constexpr TypeItems kSkyPickups[] = {TypeItems::magnet, TypeItems::xpoint, TypeItems::sneaker, TypeItems::key,
                                     TypeItems::jetpack, TypeItems::magnet};
static_assert(kSkyCoins + std::size(kSkyPickups) <= kMostSkyObjects);

GameObject& SkyObject(World& world, GameObject& parent, TypeItems type) {
    GameObject& o = world.Create(type == TypeItems::coin ? "SkyCoin" : "SkyItem", &parent);
    o.AddBehaviour<BoxCollider>(Vec3(1.5f), Vec3(0.0f), true);
    auto& item = o.AddBehaviour<ItemInformation>();
    item.typeItem = type;
    item.heightItem = true;
    if (type == TypeItems::coin) item.speedRotate = kCoinSpin;
    GameObject& model = world.Create("Model", &o);
    const auto& meshes = GetTrackMeshes();
    if (type == TypeItems::coin)
        AddCoinMesh(model);
    else
        model.AddBehaviour<MeshRenderer>(meshes.box, Material{});
    item.meshShow = model.Ref();
    o.ReserveChildren(1 + kCoinShines);  // its model and the shines
    o.SetActive(false);
    return o;
}

// A pooled burst: a short, dense spray of particles that fly apart and fade.
struct BurstLook {
    Vec4 colour;
    float size;
    float speed;  // how fast the particles fly apart
    float lifetime;
};

ObjectRef Effect(World& world, GameObject& parent, const char* name, const BurstLook& look, const char* sound,
                 std::size_t particles = 24) {
    GameObject& o = world.Create(name, &parent);
    auto& emitter = o.AddBehaviour<ParticleEmitter>();
    emitter.emitting = false;
    emitter.startColour = look.colour;
    emitter.endColour = Vec4(Vec3(look.colour), 0.0f);
    emitter.startSize = look.size;
    emitter.endSize = 0.05f;
    emitter.velocity = Vec3(0.0f, 0.5f * look.speed, 0.0f);
    emitter.spread = Vec3(look.speed, 0.6f * look.speed, look.speed);
    emitter.lifetime = look.lifetime;
    emitter.ratePerSecond = 10.0f * float(particles);  // all of them within the burst's 0.1 s
    emitter.maxParticles = particles;
    emitter.Reset();  // the burst's room taken at load
    auto& burst = o.AddBehaviour<ParticleBurst>();
    burst.audioPlay = sound;
    burst.duration = 0.1f;
    return o.Ref();
}

// A coin's sparkle as it comes into view, its gold spray when taken, and a
// larger pale burst for every other pickup.
const BurstLook kCoinSparkle{{1.0f, 1.0f, 0.85f, 1.0f}, 0.7f, 1.2f, 0.35f};
const BurstLook kCoinTaken{{1.0f, 0.82f, 0.2f, 1.0f}, 0.55f, 3.5f, 0.45f};
const BurstLook kItemTaken{{0.55f, 0.85f, 1.0f, 1.0f}, 1.0f, 5.0f, 0.6f};
// Dust and sparks where the hero crashes.
const BurstLook kCrash{{1.0f, 0.7f, 0.3f, 0.5f}, 1.6f, 8.0f, 0.9f};

// The sky hangs in front of the camera, so it never runs out however far
// the run goes. Its origin sits far ahead: opaque meshes go out nearest
// first, and the sky, drawn last, is only shaded where nothing covers it.
void BuildSkyOn(World& world, GameObject& camera) {
    constexpr float kDistance = 330.0f;
    constexpr float kWidth = 520.0f;
    // The camera looks down by its pitch; the horizon lies that much above its axis.
    const float pitch = glm::radians(camera.LocalEulerAngles().x);
    GameObject& sky = world.Create("Sky", &camera);
    sky.SetLocalPosition({0.0f, kDistance * std::tan(pitch), kDistance});
    Material material;
    material.unlit = true;
    sky.AddBehaviour<MeshRenderer>(std::make_shared<const MeshData>(BuildSky(kDistance, kWidth)), material);
    if (auto* view = camera.GetBehaviour<CameraView>()) view->clearColour = kSkyHorizon;
}

}  // namespace

CreatePoolTerrains& BuildTrackPool(World& world, const TrackContent& content) {
    if (GameObject* kept = Modules::poolTerrains.Get())
        if (auto* pool = kept->GetBehaviour<CreatePoolTerrains>()) return *pool;
    if (ScenePhysics::HasCurrent()) SetupGameLayers(ScenePhysics::Current().Layers());
    GameObject& poolObject = world.Create("PoolTerrains");
    Modules::poolTerrains = poolObject.Ref();
    auto& pool = poolObject.AddBehaviour<CreatePoolTerrains>();
    pool.listTypeTerrain = content.chunks;
    pool.listSceneTerrain = content.scenes;
    return pool;
}

TrackParts BuildTrack(World& world, const TrackContent& content, GameObject& mainCamera) {
    if (ScenePhysics::HasCurrent()) SetupGameLayers(ScenePhysics::Current().Layers());
    TrackParts parts;
    parts.pool = &BuildTrackPool(world, content);

    BuildSkyOn(world, mainCamera);

    auto& terrain = mainCamera.AddBehaviour<TerrainController>();
    terrain.listIndexScenesNormal = content.normalScenes;
    terrain.listIndexScenesBonus = content.bonusScenes;
    terrain.indexScenesNow = content.normalScenes.front();
    terrain.numEditSpeed = content.tuning.numEditSpeed;
    terrain.pointBySpeed = content.tuning.pointBySpeed;
    terrain.timeChangeSpeed = content.tuning.timeChangeSpeed;
    terrain.stepSpeedMove = content.tuning.stepSpeedMove;
    terrain.destanShowMore = content.tuning.destanShowMore;
    terrain.maxShowTerrainFront = content.tuning.maxShowTerrainFront;
    terrain.maxShowTerrainBack = content.tuning.maxShowTerrainBack;
    parts.terrain = &terrain;

    GameObject* others = Modules::poolOthers.Get();
    if (!others) {
        others = &world.Create("PoolOthers");
        world.KeepOnLoad(others);
        Modules::poolOthers = others->Ref();
    }
    auto& high = others->AddBehaviour<HighItemsController>();
    for (int i = 0; i < kSkyCoins; ++i) high.listCoins.push_back(SkyObject(world, *others, TypeItems::coin).Ref());
    for (TypeItems type : kSkyPickups) high.listItems.push_back(SkyObject(world, *others, type).Ref());
    for (std::size_t i = 0; i < kCoinShines; ++i) {
        high.listParCoins.push_back(Effect(world, *others, "ParCoin", kCoinSparkle, ""));
        high.listParEatCoins.push_back(Effect(world, *others, "ParEatCoin", kCoinTaken, "eatCoin"));
    }
    for (int i = 0; i < 3; ++i)
        high.listParEatItems.push_back(Effect(world, *others, "ParEatItem", kItemTaken, "eatItem"));
    high.listParCrash.push_back(Effect(world, *others, "ParCrash", kCrash, "", 48));
    parts.highItems = &high;

    if (!parts.pool->Started()) parts.pool->CallStart();
    return parts;
}

void RegisterTrackFields(FieldRegistry& registry, ObjectRef mainCamera) {
    const auto terrain = [mainCamera]() -> TerrainController* {
        GameObject* camera = mainCamera.Get();
        return camera ? camera->GetBehaviour<TerrainController>() : nullptr;
    };
    registry.Add("track.activeChunks", [terrain] {
        const TerrainController* t = terrain();
        return t ? nlohmann::json(t->ActiveChunkCodes()) : nlohmann::json::array();
    });
    registry.Add("track.runIndex", [terrain] {
        const TerrainController* t = terrain();
        return t ? nlohmann::json(t->RunIndex()) : nlohmann::json(nullptr);
    });
    registry.Add("track.scene", [terrain] {
        const TerrainController* t = terrain();
        return t ? nlohmann::json(t->indexScenesNow) : nlohmann::json(nullptr);
    });
    registry.Add("track.scoreText", [terrain] {
        const TerrainController* t = terrain();
        return t ? nlohmann::json(t->scoreText) : nlohmann::json(nullptr);
    });
    // Trap pieces of the shown chunks that have been set off since shown.
    registry.Add("track.trapsTriggered", [terrain] {
        int count = 0;
        if (const TerrainController* t = terrain())
            for (const ObjectRef& chunk : t->listShowTerrain)
                if (const GameObject* chunkObject = chunk.Get())
                    if (const GameObject* displays = chunkObject->FindChild("Displays"))
                        for (const ObjectRef& piece : displays->Children()) {
                            const GameObject* coll = piece ? piece->FindChild("Coll") : nullptr;
                            const auto* trap = coll ? coll->GetBehaviour<BonusRoadDown>() : nullptr;
                            if (trap && trap->Triggered()) ++count;
                        }
        return nlohmann::json(count);
    });
    // For scripts: every shown chunk goes, leaving a gap under the hero.
    registry.Add(
        "debug.clearTrack", [] { return nlohmann::json(""); },
        [terrain](const std::string&) -> std::string {
            TerrainController* t = terrain();
            if (!t) return "no track";
            for (const ObjectRef& chunk : t->listShowTerrain)
                if (GameObject* o = chunk.Get()) o->SetActive(false);
            return {};
        });
}

}  // namespace lw
