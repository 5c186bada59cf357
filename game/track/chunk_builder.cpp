// Chunk objects: scenery batched into one mesh, colliders on children scaled
// to the obstacle (the hero's rules read an obstacle's height from its scale).
#include "game/track/chunk_builder.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/graphics/scene_graphics.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/track/barrier.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"
#include "game/track/terrain_information.h"
#include "game/track/track_layers.h"
#include "game/track/scenery_meshes.h"
#include "game/track/track_meshes.h"
#include "game/track/world_items.h"

namespace lw {
namespace {

// Turns a chunk template into a tree of game objects. BuildChunk makes the root, its ground and
// four holders, then hands each piece to the builder for its kind, which attaches meshes, trigger
// or solid boxes and the behaviours that later run the piece. Links between a piece and its
// alternative are made last, once all the objects exist. Scenery meshes are shared between chunks
// through a cache; the objects themselves are new for each call.
void AddMesh(GameObject& o, const std::shared_ptr<const MeshData>& mesh, const Vec4& tint = Vec4(1.0f)) {
    auto& r = o.AddBehaviour<MeshRenderer>(mesh, Material{});
    r.tint = tint;
}

// A collider object whose scale is the box size.
GameObject& AddCollider(World& world, GameObject& parent, const std::string& name, const Vec3& centre,
                        const Vec3& size, int layer, bool trigger = false) {
    // The box itself is one unit and gets its size from the object's scale. Parent it to an
    // unscaled object, or the parent's scale would multiply the size that is read back.
    GameObject& c = world.Create(name, &parent);
    c.SetLocalPosition(centre);
    c.SetLocalScale(size);
    c.layer = layer;
    c.AddBehaviour<BoxCollider>(Vec3(1.0f), Vec3(0.0f), trigger);
    return c;
}

// Contacts arrive on the collider child, so parentBarrier points them to the root that owns the
// whole barrier. Left unset, BarrierInformation::Start would fill in the collider object instead.
BarrierInformation& AddContact(GameObject& collider, GameObject& root, TypeFalling falling,
                               TypeBarrier type = TypeBarrier::normal) {
    auto& info = collider.AddBehaviour<BarrierInformation>();
    info.typeFalling = falling;
    info.typeBarrier = type;
    info.parentBarrier = root.Ref();
    return info;
}

Vec4 BoxTint(TypeItems type) {
    switch (type) {
        case TypeItems::magnet: return {0.9f, 0.2f, 0.2f, 1};
        case TypeItems::sneaker: return {0.3f, 0.85f, 0.3f, 1};
        case TypeItems::jetpack: return {0.95f, 0.55f, 0.1f, 1};
        case TypeItems::xpoint: return {0.7f, 0.3f, 0.9f, 1};
        case TypeItems::mysteryBox: return {0.3f, 0.5f, 1.0f, 1};
        default: return {0.9f, 0.9f, 0.3f, 1};
    }
}

// Every copy of a chunk kind shares its scenery. The camera stays between
// the side walls and above the ground wherever the chunk is along the track,
// so the faces it can never see (undersides, the far sides of houses and
// walls) are left out rather than shaded and culled every frame.
std::shared_ptr<const MeshData> SceneryMesh(const ChunkTemplate& chunk) {
    // Lives for the whole run. The key holds everything the mesh is built from, and the seed comes
    // from the code, so an equal key would give equal scenery. The lookup inserts an empty entry
    // on a miss, which the reference then fills.
    static std::map<std::tuple<std::string, float, SceneryStyle>, std::shared_ptr<const MeshData>> cache;
    auto& mesh = cache[{chunk.code, chunk.length, chunk.scenery}];
    if (!mesh) {
        MeshData scenery = BuildScenery(chunk.length, chunk.scenery, ScenerySeed(chunk.code.c_str()));
        // The box of possible eye points: 0.5 inside the walls, from 0.1 above the ground up, and
        // 10000 units both ways in z because one mesh serves the chunk at whatever z it is laid. A
        // camera that leaves this box would see holes where faces were dropped.
        constexpr float kEyeX = kSideWallX - 0.5f, kFar = 1e4f;
        DropFacesHiddenFrom(scenery, {-kEyeX, 0.1f, -kFar}, {kEyeX, kFar, kFar});
        mesh = std::make_shared<const MeshData>(std::move(scenery));
    }
    return mesh;
}

void BuildSides(World& world, GameObject& root, float length) {
    for (const bool left : {true, false}) {
        const float x = left ? -kSideWallX : kSideWallX;
        // Centred at 1.5 and 3 high, so the wall runs from the ground to y = 3 over the chunk's
        // full length. It has no BarrierController, hence no show roll, movement or removal of its
        // own, and it names itself as its parent barrier.
        GameObject& wall = AddCollider(world, root, left ? "WallLeft" : "WallRight", {x, 1.5f, 0.0f},
                                       {0.6f, 3.0f, length}, kLayerBarrier);
        auto& info = AddContact(wall, wall, TypeFalling::back);
        info.isWallLeft = left;
        info.isWallRight = !left;
        info.neverDestroy = true;
        info.supportSkis = true;
    }
}

GameObject& BuildCoinRow(World& world, GameObject& parent, const ChunkPiece& p) {
    GameObject& row = world.Create("Row", &parent);
    row.SetLocalPosition({kLaneWidth * float(p.lane), 0.0f, p.z});
    for (int i = 0; i < p.count; ++i) {
        // Runs from 0 at the first coin to 1 at the last, so the sine lifts the middle of the row
        // and leaves both ends at p.y. Five coins with arc 2 are raised by 0, 1.41, 2, 1.41 and 0.
        // A single coin takes 0, which avoids dividing by zero.
        const float t = p.count > 1 ? float(i) / float(p.count - 1) : 0.0f;
        GameObject& coin = world.Create("Coin", &row);
        // Offsets count forward from the row object, so p.z is the place of the first coin and not
        // the middle of the row.
        coin.SetLocalPosition({0.0f, p.y + p.arc * std::sin(glm::pi<float>() * t), p.step * float(i)});
        coin.AddBehaviour<BoxCollider>(Vec3(1.2f, 1.2f, 0.6f), Vec3(0.0f), true);
        auto& item = coin.AddBehaviour<ItemInformation>();
        item.typeItem = TypeItems::coin;
        item.heightItem = p.air;
        item.speedRotate = kCoinSpin;
        GameObject& model = world.Create("Model", &coin);
        AddCoinMesh(model);
        item.meshShow = model.Ref();
        coin.ReserveChildren(1 + kCoinShines);  // its model and the shines
    }
    return row;
}

GameObject& BuildItem(World& world, GameObject& parent, const ChunkPiece& p) {
    GameObject& o = world.Create("Item", &parent);
    o.SetLocalPosition({kLaneWidth * float(p.lane), p.y, p.z});
    o.AddBehaviour<BoxCollider>(Vec3(1.5f), Vec3(0.0f), true);
    auto& item = o.AddBehaviour<ItemInformation>();
    item.typeItem = p.item;
    item.percentShow = p.show;
    item.heightItem = p.air;
    GameObject& model = world.Create("Model", &o);
    // Keys have their own track mesh, other types use their world mesh if there is one, and the
    // rest fall back to a box told apart by its tint.
    if (p.item == TypeItems::key) {
        AddMesh(model, GetTrackMeshes().key);
    } else if (const auto mesh = WorldItemMesh(p.item)) {
        AddMesh(model, mesh);
    } else {
        AddMesh(model, GetTrackMeshes().box, BoxTint(p.item));
    }
    item.meshShow = model.Ref();
    o.ReserveChildren(1 + kCoinShines);  // its model and the shines
    return o;
}

GameObject& BuildBarrier(World& world, GameObject& parent, const ChunkPiece& p) {
    const auto& meshes = GetTrackMeshes();
    GameObject& root = world.Create("Barrier", &parent);
    // The root stays at ground level in its lane; each kind below raises its own collider. p.z is
    // the middle of the barrier, which is why BarrierController takes half the length off to find
    // the near end.
    root.SetLocalPosition({kLaneWidth * float(p.lane), 0.0f, p.z});
    auto& barrier = root.AddBehaviour<BarrierController>();
    barrier.percentShow = p.show;
    barrier.contentLine = p.line;
    switch (p.kind) {
        case PieceKind::low: {
            root.SetName("Low");
            barrier.lengthBarrier = 1.0f;
            AddMesh(root, meshes.lowBarrier);
            // Half the height as centre puts the bottom of the box on the ground.
            GameObject& c = AddCollider(world, root, "Coll", {0.0f, 0.5f * kLowBarrierHeight, 0.0f},
                                        {3.8f, kLowBarrierHeight, 0.4f}, kLayerBarrier);
            AddContact(c, root, TypeFalling::front);
            break;
        }
        case PieceKind::high: {
            root.SetName("High");
            barrier.lengthBarrier = 1.0f;
            AddMesh(root, meshes.highBarrier);
            // The box covers just the span from kHighBarrierBottom to kHighBarrierTop, leaving the
            // space below it open.
            const float h = kHighBarrierTop - kHighBarrierBottom;
            GameObject& c = AddCollider(world, root, "Coll", {0.0f, kHighBarrierBottom + 0.5f * h, 0.0f},
                                        {3.8f, h, 0.4f}, kLayerBarrier);
            AddContact(c, root, TypeFalling::back);
            break;
        }
        case PieceKind::train: {
            // BarrierController adds the speed to z, so a negative one moves the train toward
            // smaller z, against the direction in which the chunk is laid out. The name, the mesh
            // variant and the horn sound all follow from that sign.
            root.SetName(p.speed < 0.0f ? "TrainMoving" : "Train");
            barrier.lengthBarrier = p.length;
            barrier.speedMove = p.speed;
            barrier.percentPlay = p.horn;
            if (p.speed < 0.0f) barrier.audioHorn = "horn";
            GameObject& body = world.Create("Body", &root);
            AddMesh(body, TrainMesh(p.length, p.speed < 0.0f, p.line));
            GameObject& lights = world.Create("Lights", &root);
            // The near face is at minus half the length; the extra 0.05 keeps the lights in front
            // of it. A train of length 20 has them at z = -10.05.
            lights.SetLocalPosition({0.0f, 0.0f, -0.5f * p.length - 0.05f});
            AddMesh(lights, meshes.lights);
            // They start dark; BarrierController switches them on when the horn roll succeeds.
            lights.SetActive(false);
            barrier.listLights = lights.Ref();
            GameObject& c = AddCollider(world, root, "Coll", {0.0f, 0.5f * kTrainHeight, 0.0f},
                                        {kTrainWidth, kTrainHeight, p.length}, kLayerBarrier);
            AddContact(c, root, TypeFalling::backScene);
            break;
        }
        case PieceKind::ramp: {
            root.SetName("Ramp");
            barrier.lengthBarrier = p.length;
            GameObject& body = world.Create("Body", &root);
            // The stretch is on a child so that it does not reach the collider, which hangs from
            // the root and carries its own scale.
            body.SetLocalScale({1.0f, 1.0f, p.length});
            AddMesh(body, meshes.ramp);
            // An oriented slab under the slope, rising toward +z onto the roof.
            const float slope = std::atan2(kTrainHeight, p.length);
            const float thickness = 0.4f;
            // A positive turn about x would tip +z downward, so the angle is negated to make the
            // slab climb.
            const Quat tilt = glm::angleAxis(-slope, Vec3(1, 0, 0));
            // Starts at the middle of the slope line and steps half a thickness down along the
            // slab's own normal, so the top face, not the slab's centre, lies on the slope. The
            // slab's length is the hypotenuse: a rise of 3 over a length of 4 would need 5.
            const Vec3 centre = Vec3(0.0f, 0.5f * kTrainHeight, 0.0f) - tilt * Vec3(0.0f, 0.5f * thickness, 0.0f);
            GameObject& c = AddCollider(world, root, "Coll", centre,
                                        {kTrainWidth, thickness, std::hypot(kTrainHeight, p.length)}, kLayerBarrier);
            c.SetLocalRotation(tilt);
            AddContact(c, root, TypeFalling::front, TypeBarrier::neverFall);
            break;
        }
        default: break;
    }
    return root;
}

}  // namespace

GameObject& BuildChunk(World& world, const ChunkTemplate& chunk, GameObject* parent) {
    GameObject& root = world.Create("Chunk-" + chunk.code, parent);
    auto& info = root.AddBehaviour<TerrainInformation>();
    info.codeTerrain = chunk.code;
    info.lengthTerrain = chunk.length;
    info.listTerrainRan = chunk.alternatives;
    info.percentRan = chunk.percentRan;
    info.speedRanAlways = chunk.speedRanAlways;
    info.supportMenu = chunk.supportMenu;

    if (!chunk.bonusRoad) {
        GameObject& scenery = world.Create("Scenery", &root);
        AddMesh(scenery, SceneryMesh(chunk));
        // One unit thick and centred at -0.5, so its top is exactly y = 0, the level the pieces
        // are placed from.
        AddCollider(world, root, "Ground", {0.0f, -0.5f, 0.0f}, {2.0f * kSideWallX, 1.0f, chunk.length},
                    kLayerTerrain);
    }

    // Pieces shown from the start and stand-by pieces go under separate holders, with coin rows
    // apart from the rest. TerrainInformation keeps references to all four.
    GameObject& displays = world.Create("Displays", &root);
    GameObject& insteads = world.Create("Insteads", &root);
    GameObject& coinDisplays = world.Create("CoinDisplays", &root);
    GameObject& coinInsteads = world.Create("CoinInsteads", &root);
    info.containDisplays = displays.Ref();
    info.containInsteads = insteads.Ref();
    info.coinDisplays = coinDisplays.Ref();
    info.coinInsteads = coinInsteads.Ref();
    if (chunk.bonusRoad) BuildBonusRoadBed(world, root, displays, chunk);

    std::map<std::string, ObjectRef> byId;
    std::vector<std::pair<GameObject*, const ChunkPiece*>> withOther;
    for (const ChunkPiece& p : chunk.pieces) {
        GameObject* built = nullptr;
        switch (p.kind) {
            case PieceKind::sides: BuildSides(world, root, chunk.length); break;
            case PieceKind::coins: built = &BuildCoinRow(world, p.standby ? coinInsteads : coinDisplays, p); break;
            case PieceKind::item: built = &BuildItem(world, p.standby ? insteads : displays, p); break;
            case PieceKind::trap: break;  // part of the bed
            default: built = &BuildBarrier(world, p.standby ? insteads : displays, p); break;
        }
        if (built && !p.id.empty()) byId[p.id] = built->Ref();
        if (built && !p.other.empty()) withOther.emplace_back(built, &p);
    }
    // A second pass, because a piece may name an alternative that comes later in the list. The
    // parser has already checked that each name exists and belongs to a stand-by piece; an unknown
    // id would give an empty reference here.
    for (auto [object, piece] : withOther) {
        const ObjectRef other = byId[piece->other];
        if (auto* barrier = object->GetBehaviour<BarrierController>()) barrier->objectOther = other;
        if (auto* item = object->GetBehaviour<ItemInformation>()) item->objectOther = other;
    }
    return root;
}

}  // namespace lw
