// The generated scenery: whole meshes whose faces point the way they are
// lit, whatever the style and seed (a wrongly wound face vanishes).
#include <gtest/gtest.h>

#include "game/track/scenery_meshes.h"

namespace lw {
namespace {

// Counts triangles whose winding disagrees with their vertex normals.
int InsideOut(const MeshData& m) {
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const Vec3 normal = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        if (glm::dot(glm::cross(b - a, c - a), normal) <= 0.0f) ++wrong;
    }
    return wrong;
}

TEST(SceneryTest, EveryStyleBuildsWholeMeshesFacingOut) {
    for (const SceneryStyle style : {SceneryStyle::city, SceneryStyle::yard, SceneryStyle::town})
        for (const char* code : {"A00", "B07", "C12", "D03"}) {
            const MeshData m = BuildScenery(40.0f, style, ScenerySeed(code));
            ASSERT_TRUE(IsValidMesh(m)) << code;
            EXPECT_GT(m.TriangleCount(), 100u) << code;
            EXPECT_EQ(InsideOut(m), 0) << "style " << int(style) << ", " << code;
        }
    const MeshData sky = BuildSky(330.0f, 520.0f);
    ASSERT_TRUE(IsValidMesh(sky));
    EXPECT_EQ(InsideOut(sky), 0);
}

// Under its horizon the sky is the view's clear colour; the curtain starts
// at the horizon in that same colour, so no seam shows where it ends.
TEST(SceneryTest, SkyMeetsTheClearColourAtItsHorizon) {
    const MeshData sky = BuildSky(330.0f, 520.0f);
    int atHorizon = 0;
    for (std::size_t v = 0; v < sky.positions.size(); ++v) {
        EXPECT_GE(sky.positions[v].y, 0.0f) << "vertex " << v << " hangs under the horizon";
        if (sky.positions[v].y == 0.0f) {
            ++atHorizon;
            EXPECT_EQ(sky.colours[v], kSkyHorizon) << "vertex " << v;
        }
    }
    EXPECT_GE(atHorizon, 2);
}

}  // namespace
}  // namespace lw
