// Primitive-built meshes: gold coins, keys, striped barriers, train cars
// with windows, ramps, and the per-chunk scenery.
#include "game/track/track_meshes.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/graphics/scene_graphics.h"
#include "game/track/chunk_content.h"

namespace lw {
namespace {

const Vec4 kGold{1.0f, 0.8f, 0.15f, 1.0f};
const Vec4 kRed{0.85f, 0.12f, 0.1f, 1.0f};
const Vec4 kWhite{0.95f, 0.95f, 0.95f, 1.0f};
const Vec4 kGrey{0.45f, 0.45f, 0.48f, 1.0f};
const Vec4 kSteel{0.7f, 0.72f, 0.75f, 1.0f};
const Vec4 kGlass{0.15f, 0.2f, 0.3f, 1.0f};

std::shared_ptr<const MeshData> Share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Only faces that can show: the mark and glint stand out of the face by a
// hair, so their sides, and the inner face's rim, are never worth a triangle.
// Far off, where a coin is a couple of dozen pixels across, fewer sides
// round it as well.
MeshData Coin(int segments) {
    MeshData m;
    // Standing on edge, facing the hero: the mark and glint first, then a
    // paler face on each side, then the rim they stand out of.
    const Mat4 upright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    const Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(180.0f), Vec3(0, 1, 0));
    for (const float side : {-1.0f, 1.0f}) {
        const Mat4 facing = side < 0.0f ? Mat4(1.0f) : turned;
        AppendMesh(m, MakeQuad({0.16f, 0.5f}), Translation({0.0f, 0.0f, 0.115f * side}) * facing,
                   Vec4(0.85f, 0.6f, 0.08f, 1));
        AppendMesh(m, MakeQuad({0.14f, 0.14f}), Translation({-0.32f, 0.4f, 0.1f * side}) * facing,
                   Vec4(1.0f, 1.0f, 0.95f, 1));
        const Mat4 face = glm::rotate(Mat4(1.0f), glm::radians(side < 0.0f ? 180.0f : 0.0f), Vec3(1, 0, 0));
        AppendMesh(m, MakeDisc(0.46f, segments), upright * Translation({0.0f, 0.095f * side, 0.0f}) * face,
                   Vec4(1.0f, 0.92f, 0.4f, 1));
    }
    AppendMesh(m, MakeCylinder(0.6f, 0.15f, segments), upright, kGold);
    return m;
}

MeshData GoldKey() {
    MeshData m;
    AppendBox(m, {0.7f, 0.7f, 0.15f}, {0.0f, 0.45f, 0.0f}, kGold);
    AppendBox(m, {0.3f, 0.3f, 0.2f}, {0.0f, 0.45f, 0.0f}, kGlass);
    AppendBox(m, {0.18f, 1.0f, 0.15f}, {0.0f, -0.35f, 0.0f}, kGold);
    AppendBox(m, {0.35f, 0.15f, 0.15f}, {0.17f, -0.6f, 0.0f}, kGold);
    return m;
}

MeshData Box() {
    MeshData m;
    AppendBox(m, {1.2f, 1.2f, 1.2f}, {0, 0, 0}, kWhite);
    AppendBox(m, {1.3f, 0.2f, 1.3f}, {0, 0, 0}, kGrey);
    return m;
}

// Posts with red and white boards; the box spans one lane.
MeshData Striped(float bottom, float top, bool posts) {
    MeshData m;
    if (posts) {
        for (float x : {-1.8f, 1.8f}) AppendBox(m, {0.25f, top, 0.25f}, {x, 0.5f * top, 0.0f}, kGrey);
    }
    const int stripes = 6;
    const float w = 3.8f / float(stripes);
    for (int i = 0; i < stripes; ++i)
        AppendBox(m, {w, top - bottom, 0.3f}, {-1.9f + w * (float(i) + 0.5f), 0.5f * (top + bottom), 0.0f},
               i % 2 ? kWhite : kRed);
    return m;
}

// Liveries: the standing cars' and, last, the oncoming trains' warning red.
const Vec4 kLiveries[] = {{0.2f, 0.45f, 0.75f, 1}, {0.2f, 0.55f, 0.4f, 1}, {0.55f, 0.55f, 0.6f, 1},
                          {0.82f, 0.2f, 0.15f, 1}};

// The faces on the car go out before its body, which then fails the depth
// test behind them instead of being shaded and covered.
MeshData TrainCar(float length, const Vec4& body) {
    MeshData m, solid;
    const float w = kTrainWidth, h = kTrainHeight, half = 0.5f * length;
    AppendBox(solid, {w - 0.6f, 0.6f, length - 0.4f}, {0.0f, 0.3f, 0.0f}, Vec4(0.2f, 0.2f, 0.22f, 1));
    AppendBox(solid, {w, h - 0.8f, length}, {0.0f, 0.6f + 0.5f * (h - 0.8f), 0.0f}, body);
    // The roof is walked on: it stays within the car's height.
    AppendBox(solid, {w - 0.5f, 0.2f, length - 0.3f}, {0.0f, h - 0.1f, 0.0f}, kSteel);
    const Vec4 door = Vec4(Vec3(body) * 0.75f, 1.0f);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (0.5f * w + 0.02f);
        const Vec3 n(side, 0, 0);
        AppendPanel(m, {x, 1.5f, 0.0f}, n, length - 0.2f, 0.35f, kWhite);
        // Doors near each end and, on long cars, in the middle; windows between.
        std::vector<float> doors{-half + 0.22f * length, half - 0.22f * length};
        if (length >= 18.0f) doors.push_back(0.0f);
        for (const float z : doors) {
            AppendPanel(m, {x, 1.95f, z}, n, 1.3f, 2.7f, door);
            AppendPanel(m, {x + side * 0.01f, 2.9f, z}, n, 0.8f, 0.7f, kGlass);
        }
        for (float z = -half + 1.4f; z < half - 1.0f; z += 2.3f) {
            bool clear = true;
            for (const float d : doors) clear = clear && std::abs(z - d) > 1.4f;
            if (clear) AppendPanel(m, {x, 3.0f, z}, n, 1.4f, 0.9f, kGlass);
        }
    }
    // The front: windscreen, a yellow warning band and two lamps.
    const float front = -half - 0.02f;
    const Vec3 ahead(0, 0, -1);
    AppendPanel(m, {0.0f, 3.0f, front}, ahead, w - 0.8f, 1.1f, kGlass);
    AppendPanel(m, {0.0f, 0.95f, front}, ahead, w - 0.2f, 0.5f, Vec4(0.95f, 0.8f, 0.1f, 1));
    for (const float x : {-1.15f, 1.15f})
        AppendPanel(m, {x, 1.75f, front - 0.01f}, ahead, 0.5f, 0.35f, Vec4(1.0f, 0.95f, 0.75f, 1));
    AppendMesh(m, solid);
    return m;
}

MeshData Ramp() {
    MeshData m;
    AppendMesh(m, MakeWedge({kTrainWidth, kTrainHeight, 1.0f}), Translation({0.0f, 0.5f * kTrainHeight, 0.0f}), kSteel);
    return m;
}

// Lamps standing out of a car's front, which lies 0.05 behind them: the
// halves sunk into the car never show.
MeshData Lights() {
    MeshData m;
    for (float x : {-1.2f, 1.2f}) AppendMesh(m, MakeSphere(0.3f, 8, 6), Translation({x, 1.2f, 0.0f}), Vec4(1, 0.95f, 0.6f, 1));
    DropFacesInside(m, {-0.5f * kTrainWidth, 0.6f, 0.05f}, {0.5f * kTrainWidth, kTrainHeight, 1.0f});
    return m;
}

}  // namespace

void AddCoinMesh(GameObject& model) {
    const TrackMeshes& meshes = GetTrackMeshes();
    auto& renderer = model.AddBehaviour<MeshRenderer>(meshes.coin, Material{});
    renderer.farMesh = meshes.coinFar;
    renderer.farFrom = kCoinFarFrom;
}

std::shared_ptr<const MeshData> TrainMesh(float length, bool oncoming, int variant) {
    static std::map<std::pair<float, int>, std::shared_ptr<const MeshData>> cache;
    const int livery = oncoming ? 3 : variant % 3;
    auto& mesh = cache[{length, livery}];
    if (!mesh) mesh = Share(TrainCar(length, kLiveries[livery]));
    return mesh;
}

const TrackMeshes& GetTrackMeshes() {
    static const TrackMeshes meshes{
        Share(Coin(12)),
        Share(Coin(8)),
        Share(GoldKey()),
        Share(Box()),
        Share(Striped(0.3f, kLowBarrierHeight, true)),
        [] {
            MeshData m = Striped(kHighBarrierBottom, kHighBarrierTop, false);
            for (float x : {-1.8f, 1.8f}) AppendBox(m, {0.25f, kHighBarrierTop, 0.25f}, {x, 0.5f * kHighBarrierTop, 0}, kGrey);
            return Share(std::move(m));
        }(),
        Share(Ramp()),
        Share(Lights()),
    };
    return meshes;
}

}  // namespace lw
