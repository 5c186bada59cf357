// Every shipped chunk and scene: loads, resolves its codes, keeps side walls
// that no roll or sweep can remove, and the set covers the obstacle kinds.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "game/track/barrier.h"
#include "game/track/chunk_builder.h"
#include "game/track/terrain_information.h"
#include "game/track/track_layers.h"
#include "tests/track/track_fixture.h"

namespace lw::test {
namespace {

// Loads the shipped content afresh for each test, after the base fixture's own set-up, which must
// run first. The tests then either read the templates directly or build chunks from them in the
// fixture's world.
class ShippedContent : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        content_ = LoadTrackContent(TrackContentDir());
    }
};

// Compares references, so it finds this very object and not one that merely has the same name.
bool InList(const std::vector<ObjectRef>& list, const GameObject& o) {
    return std::find(list.begin(), list.end(), o.Ref()) != list.end();
}

TEST_F(ShippedContent, EveryChunkHasFixedSideWalls) {
    for (const ChunkTemplate& chunk : content_.chunks) {
        // Adds the chunk's file to any failure below, which would otherwise not say which chunk
        // broke.
        SCOPED_TRACE(chunk.file);
        GameObject& root = BuildChunk(*world_, chunk, nullptr);
        auto* info = root.GetBehaviour<TerrainInformation>();
        // Runs before Displays and Insteads are read below, so the check sees the lists as they
        // stand after the start.
        info->GetStart();
        for (const char* name : {"WallLeft", "WallRight"}) {
            GameObject* wall = root.FindChild(name);
            ASSERT_NE(wall, nullptr) << name;
            const auto* contact = wall->GetBehaviour<BarrierInformation>();
            ASSERT_NE(contact, nullptr) << name;
            EXPECT_TRUE(contact->neverDestroy) << name;
            // Each wall must carry its own side's flag and lack the other: for WallLeft, left is
            // true and right is false.
            EXPECT_EQ(contact->isWallLeft, std::string(name) == "WallLeft");
            EXPECT_EQ(contact->isWallRight, std::string(name) == "WallRight");
            // No show roll: neither a barrier that rolls nor content a restart hides.
            EXPECT_EQ(wall->GetBehaviourInChildren<BarrierController>(), nullptr) << name;
            EXPECT_FALSE(InList(info->Displays(), *wall) || InList(info->Insteads(), *wall)) << name;
            EXPECT_EQ(wall->layer, kLayerBarrier);
        }
        // Removes the chunk at once, so the next one is built without it in the world.
        world_->DestroyImmediate(&root);
    }
}

TEST_F(ShippedContent, ScenesResolveAndAlternativesCanBeBorrowed) {
    // These minimums also keep the loops below from passing on empty content.
    EXPECT_GE(content_.chunks.size(), 30u);
    EXPECT_GE(content_.normalScenes.size(), 3u);
    EXPECT_GE(content_.bonusScenes.size(), 1u);
    // Gathers each code named by a scene, so the second loop can find chunks that no scene uses.
    std::set<std::string> used;
    for (const auto& scene : content_.scenes) {
        for (const std::string& code : scene) {
            const ChunkTemplate* chunk = content_.Find(code);
            // Must stop the test here, as the alternatives are read through this pointer.
            ASSERT_NE(chunk, nullptr) << code;
            used.insert(code);
            // An alternative is borrowed from the same scene's pool, so it must be there.
            for (const std::string& alt : chunk->alternatives)
                EXPECT_NE(std::find(scene.begin(), scene.end(), alt), scene.end()) << code << " -> " << alt;
        }
    }
    for (const ChunkTemplate& chunk : content_.chunks) {
        EXPECT_TRUE(used.count(chunk.code)) << chunk.file << " is in no scene";
        EXPECT_GE(chunk.length, 20.0f) << chunk.file;
        EXPECT_LE(chunk.length, 100.0f) << chunk.file;
    }
}

// Turns each piece into a label and then looks for the required ones, so a kind that vanishes from
// all chunks is reported by name. The set drops repeats; how often a kind occurs doesn't matter.
TEST_F(ShippedContent, CoversTheObstacleAndPickupKinds) {
    std::set<std::string> kinds;
    for (const ChunkTemplate& chunk : content_.chunks)
        for (const ChunkPiece& p : chunk.pieces) {
            if (p.kind == PieceKind::low) kinds.insert("low");
            if (p.kind == PieceKind::high) kinds.insert("high");
            if (p.kind == PieceKind::ramp) kinds.insert("ramp");
            // A negative speed marks a moving train; zero or above counts as standing.
            if (p.kind == PieceKind::train) kinds.insert(p.speed < 0.0f ? "moving train" : "standing train");
            if (p.kind == PieceKind::coins) kinds.insert(p.arc > 0.0f ? "coin arc" : "coin row");
            if (p.kind == PieceKind::item) kinds.insert(p.item == TypeItems::key ? "key" : "power-up");
            // Comes on top of the piece's own label: a standby ramp adds both "ramp" and
            // "alternative".
            if (p.standby) kinds.insert("alternative");
        }
    for (const char* kind : {"low", "high", "ramp", "moving train", "standing train", "coin arc", "coin row", "key",
                             "power-up", "alternative"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

// One chunk stands for the ramps: the slab's edges are taken to world space and compared with the
// bed at 0 and the roof at kTrainHeight.
TEST_F(ShippedContent, RampSlopeMeetsTheRoof) {
    const ChunkTemplate* chunk = content_.Find("A03");
    ASSERT_NE(chunk, nullptr);
    GameObject& root = BuildChunk(*world_, *chunk, nullptr);
    GameObject* ramp = root.FindDescendant("Ramp");
    ASSERT_NE(ramp, nullptr);
    GameObject* slab = ramp->FindChild("Coll");
    ASSERT_NE(slab, nullptr);
    // The slab's top face rises from the bed at the near end to the roof at the far end.
    const Vec3 half = 0.5f * slab->LocalScale();
    // In the slab's own space the box runs from -0.5 to 0.5 on each axis, so y = 0.5 is the top
    // face and z = -0.5 its near edge; the transform applies scale and tilt.
    const Vec3 nearTop = slab->TransformPoint(Vec3(0.0f, 0.5f, -0.5f));
    const Vec3 farTop = slab->TransformPoint(Vec3(0.0f, 0.5f, 0.5f));
    // A positive depth rules out a flat or mirrored slab, for which near and far would mean
    // nothing.
    EXPECT_GT(half.z, 0.0f);
    EXPECT_NEAR(nearTop.y, 0.0f, 0.05f);
    EXPECT_NEAR(farTop.y, kTrainHeight, 0.05f);
    // The heights alone don't fix the direction; this makes the ramp climb towards larger z.
    EXPECT_LT(nearTop.z, farTop.z);
}

}  // namespace
}  // namespace lw::test
