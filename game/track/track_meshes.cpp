// Primitive-built meshes: gold coins, keys, striped barriers, train cars
// with windows, ramps, and the per-chunk scenery.
#include "game/track/track_meshes.h"

#include "game/track/chunk_content.h"

namespace lw {
namespace {

const Vec4 kGold{1.0f, 0.8f, 0.15f, 1.0f};
const Vec4 kRed{0.85f, 0.12f, 0.1f, 1.0f};
const Vec4 kWhite{0.95f, 0.95f, 0.95f, 1.0f};
const Vec4 kGrey{0.45f, 0.45f, 0.48f, 1.0f};
const Vec4 kSteel{0.7f, 0.72f, 0.75f, 1.0f};
const Vec4 kGlass{0.15f, 0.2f, 0.3f, 1.0f};

Mat4 At(const Vec3& p) { return glm::translate(Mat4(1.0f), p); }

void AddBox(MeshData& into, const Vec3& size, const Vec3& centre, const Vec4& colour) {
    AppendMesh(into, MakeBox(size), At(centre), colour);
}

std::shared_ptr<const MeshData> Share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

MeshData Coin() {
    MeshData m;
    // Standing on edge, facing the hero.
    const Mat4 upright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    AppendMesh(m, MakeCylinder(0.6f, 0.15f, 16), upright, kGold);
    return m;
}

MeshData Key() {
    MeshData m;
    AddBox(m, {0.7f, 0.7f, 0.15f}, {0.0f, 0.45f, 0.0f}, kGold);
    AddBox(m, {0.3f, 0.3f, 0.2f}, {0.0f, 0.45f, 0.0f}, kGlass);
    AddBox(m, {0.18f, 1.0f, 0.15f}, {0.0f, -0.35f, 0.0f}, kGold);
    AddBox(m, {0.35f, 0.15f, 0.15f}, {0.17f, -0.6f, 0.0f}, kGold);
    return m;
}

MeshData Box() {
    MeshData m;
    AddBox(m, {1.2f, 1.2f, 1.2f}, {0, 0, 0}, kWhite);
    AddBox(m, {1.3f, 0.2f, 1.3f}, {0, 0, 0}, kGrey);
    return m;
}

// Posts with red and white boards; the box spans one lane.
MeshData Striped(float bottom, float top, bool posts) {
    MeshData m;
    if (posts) {
        for (float x : {-1.8f, 1.8f}) AddBox(m, {0.25f, top, 0.25f}, {x, 0.5f * top, 0.0f}, kGrey);
    }
    const int stripes = 6;
    const float w = 3.8f / float(stripes);
    for (int i = 0; i < stripes; ++i)
        AddBox(m, {w, top - bottom, 0.3f}, {-1.9f + w * (float(i) + 0.5f), 0.5f * (top + bottom), 0.0f},
               i % 2 ? kWhite : kRed);
    return m;
}

MeshData TrainCar() {
    MeshData m;
    const float h = kTrainHeight;
    AddBox(m, {kTrainWidth, h - 0.6f, 1.0f}, {0.0f, 0.6f + 0.5f * (h - 0.6f), 0.0f}, Vec4(0.2f, 0.45f, 0.75f, 1));
    AddBox(m, {kTrainWidth - 0.6f, 0.6f, 0.9f}, {0.0f, 0.3f, 0.0f}, kGrey);
    AddBox(m, {kTrainWidth + 0.05f, 0.5f, 1.0f}, {0.0f, 1.6f, 0.0f}, kWhite);
    AddBox(m, {kTrainWidth + 0.06f, 1.0f, 0.7f}, {0.0f, 3.1f, 0.0f}, kGlass);
    return m;
}

MeshData Ramp() {
    MeshData m;
    AppendMesh(m, MakeWedge({kTrainWidth, kTrainHeight, 1.0f}), At({0.0f, 0.5f * kTrainHeight, 0.0f}), kSteel);
    return m;
}

MeshData Lights() {
    MeshData m;
    for (float x : {-1.2f, 1.2f}) AppendMesh(m, MakeSphere(0.3f, 8, 6), At({x, 1.2f, 0.0f}), Vec4(1, 0.95f, 0.6f, 1));
    return m;
}

}  // namespace

const TrackMeshes& GetTrackMeshes() {
    static const TrackMeshes meshes{
        Share(Coin()),
        Share(Key()),
        Share(Box()),
        Share(Striped(0.3f, kLowBarrierHeight, true)),
        [] {
            MeshData m = Striped(kHighBarrierBottom, kHighBarrierTop, false);
            for (float x : {-1.8f, 1.8f}) AddBox(m, {0.25f, kHighBarrierTop, 0.25f}, {x, 0.5f * kHighBarrierTop, 0}, kGrey);
            return Share(std::move(m));
        }(),
        Share(TrainCar()),
        Share(Ramp()),
        Share(Lights()),
    };
    return meshes;
}

MeshData BuildScenery(float length) {
    MeshData m;
    AddBox(m, {2.0f * kSideWallX, 1.0f, length}, {0.0f, -0.5f, 0.0f}, Vec4(0.5f, 0.42f, 0.35f, 1));
    for (int lane = -1; lane <= 1; ++lane) {
        const float x = kLaneWidth * float(lane);
        for (float z = -0.5f * length + 1.0f; z < 0.5f * length; z += 2.5f)
            AddBox(m, {3.2f, 0.15f, 0.5f}, {x, 0.05f, z}, Vec4(0.35f, 0.25f, 0.18f, 1));
        for (float side : {-0.75f, 0.75f}) AddBox(m, {0.2f, 0.25f, length}, {x + side, 0.2f, 0.0f}, kSteel);
    }
    for (float side : {-1.0f, 1.0f}) {
        AddBox(m, {0.6f, 3.0f, length}, {side * kSideWallX, 1.5f, 0.0f}, Vec4(0.75f, 0.7f, 0.6f, 1));
        AddBox(m, {0.7f, 0.3f, length}, {side * kSideWallX, 3.0f, 0.0f}, kRed);
        // Buildings beyond the walls, alternating heights.
        int i = 0;
        for (float z = -0.5f * length + 5.0f; z < 0.5f * length; z += 10.0f, ++i) {
            const float h = 8.0f + 6.0f * float(i % 2);
            AddBox(m, {6.0f, h, 8.0f}, {side * (kSideWallX + 5.0f), 0.5f * h, z},
                   i % 2 ? Vec4(0.8f, 0.6f, 0.45f, 1) : Vec4(0.55f, 0.6f, 0.7f, 1));
        }
    }
    return m;
}

}  // namespace lw
