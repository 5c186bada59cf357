// Balloon, road-bonus pad and reward chest models; the bonus road's bed and
// trap pieces.
#include "game/track/world_items.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/graphics/scene_graphics.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/track/bonus_road_down.h"
#include "game/track/track_layers.h"

namespace lw {
namespace {

// Builds the pickup models of balloon, pad and chest, and lays a bonus-road chunk out of slabs and
// trap pieces. The bed is worked out lane by lane: the traps of a lane become spans along z, and
// what remains between them becomes solid slabs. The drawn mesh and the ground colliders both come
// from that same calculation, so the hero can stand exactly where a slab is seen. Each trap then
// fills its hole with its own object, collider and drop behaviour. Meshes are cached and shared,
// while game objects are created anew for each call.
const Vec4 kLaneColours[] = {{0.55f, 0.35f, 0.85f, 1}, {0.25f, 0.7f, 0.8f, 1}, {0.55f, 0.35f, 0.85f, 1}};
const Vec4 kTrapColour{0.95f, 0.55f, 0.15f, 1};
const Vec4 kCrack{0.35f, 0.18f, 0.08f, 1};
const Vec4 kRail{1.0f, 0.9f, 0.4f, 1};

// The basket stands on y 0 and is 0.7 high; the ropes, 3.0 long and centred at 2.2, run from its
// rim at 0.7 up to 3.7.
MeshData Balloon() {
    MeshData m;
    // Envelope in three bands, basket and its ropes.
    // High enough above the basket for the hero to stand in it, seen.
    AppendMesh(m, MakeSphere(1.7f, 16, 12), Translation({0.0f, 5.4f, 0.0f}), Vec4(0.9f, 0.2f, 0.25f, 1));
    // A radius 0.02 larger than the sphere's keeps this band outside the envelope, so it is not
    // hidden inside it.
    AppendMesh(m, MakeCylinder(1.72f, 0.7f, 16), Translation({0.0f, 5.4f, 0.0f}), Vec4(1.0f, 0.85f, 0.2f, 1));
    AppendMesh(m, MakeCylinder(0.6f, 0.5f, 12), Translation({0.0f, 3.75f, 0.0f}), Vec4(0.9f, 0.2f, 0.25f, 1));
    AppendBox(m, {1.2f, 0.7f, 1.2f}, {0.0f, 0.35f, 0.0f}, Vec4(0.55f, 0.35f, 0.15f, 1));
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.55f, 0.55f}) AppendBox(m, {0.05f, 3.0f, 0.05f}, {x, 2.2f, z}, Vec4(0.3f, 0.25f, 0.2f, 1));
    return m;
}

MeshData RoadBonusPad() {
    MeshData m;
    // A quarter turn about x lays the cylinder's axis along z, so the discs stand on edge and show
    // their round faces along the track.
    const Mat4 upright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    AppendMesh(m, MakeCylinder(1.4f, 0.25f, 20), Translation({0.0f, 0.6f, 0.0f}) * upright, Vec4(0.6f, 0.3f, 0.95f, 1));
    // Thicker and shifted towards negative z, so its face at -0.17 stands clear of the larger
    // disc's at -0.125.
    AppendMesh(m, MakeCylinder(0.9f, 0.3f, 20), Translation({0.0f, 0.6f, -0.02f}) * upright, Vec4(0.3f, 0.95f, 1.0f, 1));
    // An arrow pointing up: the lift.
    AppendBox(m, {0.3f, 0.9f, 0.1f}, {0.0f, 0.4f, -0.2f}, Vec4(1, 1, 1, 1));
    AppendMesh(m, MakeWedge({0.8f, 0.5f, 0.1f}), Translation({0.0f, 1.1f, -0.2f}), Vec4(1, 1, 1, 1));
    return m;
}

// The origin is the middle of the body, not its base, so the chest reaches down to y -0.5. The
// bands and the lock are deeper or further out than the body, which keeps their faces from
// coinciding with it.
MeshData RewardChest() {
    MeshData m;
    AppendBox(m, {1.8f, 1.0f, 1.2f}, {0.0f, 0.0f, 0.0f}, Vec4(0.6f, 0.35f, 0.12f, 1));
    AppendBox(m, {1.85f, 0.45f, 1.25f}, {0.0f, 0.72f, 0.0f}, Vec4(0.75f, 0.45f, 0.15f, 1));
    for (float x : {-0.7f, 0.7f}) AppendBox(m, {0.15f, 1.5f, 1.3f}, {x, 0.25f, 0.0f}, Vec4(1.0f, 0.8f, 0.2f, 1));
    AppendBox(m, {0.35f, 0.4f, 0.1f}, {0.0f, 0.45f, -0.65f}, Vec4(1.0f, 0.8f, 0.2f, 1));
    return m;
}

std::shared_ptr<const MeshData> Share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Column uses the same pair for a range across x instead.
struct Span {
    float from, to;  // along z, local to the chunk
};

// The lanes' columns across the bed, side wall to side wall.
Span Column(int lane) {
    // The three columns meet at plus and minus half a lane without gap or overlap; the outer ones
    // are stretched to the side walls.
    const float half = 0.5f * kLaneWidth;
    if (lane < 0) return {-kSideWallX, -half};
    if (lane > 0) return {half, kSideWallX};
    return {-half, half};
}

// What is left of [-length/2, length/2] once the traps' spans are cut out.
std::vector<Span> Solid(float length, std::vector<Span> holes) {
    // The sweep below needs the holes in order of their start, which the chunk's pieces need not
    // have. The list is taken by value, so sorting leaves the caller's alone.
    std::sort(holes.begin(), holes.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> solid;
    float at = -0.5f * length;
    for (const Span& h : holes) {
        // With length 60 and holes -10..-4 and 5..9 this yields -30..-10, -4..5 and, after the
        // loop, 9..30. A hole that touches or overlaps the one before it adds no empty slab.
        if (h.from > at) solid.push_back({at, h.from});
        // The maximum matters when a hole lies inside an earlier, longer one: the edge must not
        // move back.
        at = std::max(at, h.to);
    }
    if (at < 0.5f * length) solid.push_back({at, 0.5f * length});
    return solid;
}

// A piece's z is its middle, so a trap at 10 with length 6 cuts 7..13.
std::vector<Span> TrapsIn(const ChunkTemplate& chunk, int lane) {
    std::vector<Span> traps;
    for (const ChunkPiece& p : chunk.pieces)
        if (p.kind == PieceKind::trap && p.lane == lane) traps.push_back({p.z - 0.5f * p.length, p.z + 0.5f * p.length});
    return traps;
}

std::shared_ptr<const MeshData> BedMesh(const ChunkTemplate& chunk) {
    static std::map<std::string, std::shared_ptr<const MeshData>> cache;
    // A new code gets a null entry, which doubles as "not built yet". Only the code is the key, so
    // chunks that share one must also share their length and traps.
    auto& mesh = cache[chunk.code];
    if (mesh) return mesh;
    MeshData m;
    for (int lane = -1; lane <= 1; ++lane) {
        const Span column = Column(lane);
        const float width = column.to - column.from;
        const float x = 0.5f * (column.from + column.to);
        for (const Span& s : Solid(chunk.length, TrapsIn(chunk, lane)))
            AppendBox(m, {width, 1.0f, s.to - s.from}, {x, -0.5f, 0.5f * (s.from + s.to)},
                   kLaneColours[lane + 1]);
    }
    // Rails and lane lines run the whole length, uncut by the traps, and stay in place when a
    // piece drops.
    for (float side : {-1.0f, 1.0f}) {
        AppendBox(m, {0.4f, 0.8f, chunk.length}, {side * kSideWallX, 0.4f, 0.0f}, kRail);
        AppendBox(m, {0.2f, 0.2f, chunk.length}, {side * 0.5f * kLaneWidth, 0.02f, 0.0f}, Vec4(1, 1, 1, 1));
    }
    mesh = Share(std::move(m));
    return mesh;
}

std::shared_ptr<const MeshData> TrapMesh(float length) {
    static std::map<float, std::shared_ptr<const MeshData>> cache;
    // The key is the exact length, so equal traps in different chunks share one mesh.
    auto& mesh = cache[length];
    if (mesh) return mesh;
    MeshData m;
    AppendBox(m, {kLaneWidth - 0.1f, 1.0f, length}, {0.0f, -0.5f, 0.0f}, kTrapColour);
    // Cracks across the slab warn of it.
    for (float z = -0.5f * length + 1.5f; z < 0.5f * length - 1.0f; z += 3.0f)
        AppendBox(m, {kLaneWidth - 1.0f, 0.05f, 0.25f}, {0.0f, 0.01f, z}, kCrack);
    mesh = Share(std::move(m));
    return mesh;
}

void AddGround(World& world, GameObject& parent, const char* name, const Vec3& centre, const Vec3& size) {
    GameObject& c = world.Create(name, &parent);
    c.SetLocalPosition(centre);
    // The collider is a unit cube, so the scale alone gives its size. Callers centre it at y -0.5
    // with height 1, which puts the walking surface at y 0.
    c.SetLocalScale(size);
    c.layer = kLayerTerrain;
    c.AddBehaviour<BoxCollider>(Vec3(1.0f), Vec3(0.0f), false);
}

}  // namespace

std::shared_ptr<const MeshData> WorldItemMesh(TypeItems type) {
    // All three models are built on the first call, whichever type is asked for, and shared from
    // then on.
    static const auto balloon = Share(Balloon());
    static const auto pad = Share(RoadBonusPad());
    static const auto chest = Share(RewardChest());
    switch (type) {
        case TypeItems::balloon: return balloon;
        case TypeItems::roadBonus: return pad;
        case TypeItems::boxBonus: return chest;
        default: return nullptr;
    }
}

void BuildBonusRoadBed(World& world, GameObject& root, GameObject& displays, const ChunkTemplate& chunk) {
    GameObject& scenery = world.Create("Scenery", &root);
    scenery.AddBehaviour<MeshRenderer>(BedMesh(chunk), Material{});
    for (int lane = -1; lane <= 1; ++lane) {
        const Span column = Column(lane);
        const float x = 0.5f * (column.from + column.to);
        for (const Span& s : Solid(chunk.length, TrapsIn(chunk, lane)))
            AddGround(world, root, "Ground", {x, -0.5f, 0.5f * (s.from + s.to)}, {column.to - column.from, 1.0f, s.to - s.from});
    }
    for (const ChunkPiece& p : chunk.pieces) {
        // Lanes must be -1, 0 or 1: a trap in any other lane would be created without a hole being
        // cut for it.
        if (p.kind != PieceKind::trap) continue;
        GameObject& trap = world.Create("Trap", &displays);
        trap.SetLocalPosition({kLaneWidth * float(p.lane), 0.0f, p.z});
        trap.AddBehaviour<MeshRenderer>(TrapMesh(p.length), Material{});
        const Span column = Column(p.lane);
        // The track's dump field looks for a child named "Coll" under each piece to count
        // triggered traps, so the name has to match there.
        GameObject& collider = world.Create("Coll", &trap);
        // The trap's origin is its lane's centre, but an outer column reaches to the wall, so the
        // collider is shifted to the column's centre. With lanes 3 wide and walls at 5, lane 1
        // spans 1.5..5 and the shift is 3.25 - 3 = 0.25.
        collider.SetLocalPosition({0.5f * (column.from + column.to) - kLaneWidth * float(p.lane), -0.5f, 0.0f});
        collider.SetLocalScale({column.to - column.from, 1.0f, p.length});
        collider.layer = kLayerTerrain;
        collider.AddBehaviour<BoxCollider>(Vec3(1.0f), Vec3(0.0f), false);
        auto& down = collider.AddBehaviour<BonusRoadDown>();
        // The behaviour sits on the collider but is handed the trap above it, which carries both
        // the mesh and the collider.
        down.parentTran = trap.Ref();
        down.percentPlay = p.chance;
    }
}

}  // namespace lw
