// The bonus road's trap pieces: a hero's landing sets one off once; it dips,
// springs back, waits and drops away, and only while it drops does it stop
// counting as ground. Laid again with its chunk, a dropped piece is back in
// place and ready, and the chunk's bed leaves a hole under each piece.
#include <gtest/gtest.h>

#include "game/track/bonus_road_down.h"
#include "game/track/chunk_builder.h"
#include "game/track/terrain_information.h"
#include "game/track/track_layers.h"
#include "tests/track/track_fixture.h"

namespace lw::test {
namespace {

constexpr const char* kTrapChunk =
    "chunk X09\nlength 40\nbonus yes\nsides\ntrap lane=0 z=0 length=10\ncoins lane=1 z=-10 count=3\n";

class TrapTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        chunk_ = &BuildChunk(*world_, ParseChunk(kTrapChunk, "X09.chunk"), nullptr);
        chunk_->GetBehaviour<TerrainInformation>()->GetStart();
        piece_ = chunk_->FindDescendant("Trap");
        ASSERT_NE(piece_, nullptr);
        trap_ = piece_->FindChild("Coll")->GetBehaviour<BonusRoadDown>();
        hero_ = &world_->Create("HeroCollider");
        hero_->layer = kLayerHero;
    }
    void Touch(GameObject& by) { trap_->OnCollisionEnter(Collision{by.Ref(), by.Ref(), Vec3(0.0f), Vec3(0, 1, 0), false}); }
    float Height() const { return piece_->LocalPosition().y; }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }

    GameObject* chunk_ = nullptr;
    GameObject* piece_ = nullptr;
    GameObject* hero_ = nullptr;
    BonusRoadDown* trap_ = nullptr;
};

TEST_F(TrapTest, DipsOnceSpringsBackThenDropsAndOnlyThenIsNoGround) {
    GameObject& other = world_->Create("Coin");
    other.layer = kLayerDefault;
    Touch(other);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "only the hero sets it off";
    Touch(*hero_);
    Seconds(0.2);
    EXPECT_NEAR(Height(), -3.2f, 0.3f) << "the dip";
    EXPECT_FALSE(trap_->GetStatusTrap());
    Touch(*hero_);  // a second landing changes nothing
    Seconds(0.42);
    EXPECT_NEAR(Height(), 0.0f, 0.3f) << "sprung back";
    EXPECT_FALSE(trap_->GetStatusTrap()) << "still ground while it waits";
    Seconds(0.55);
    EXPECT_TRUE(trap_->GetStatusTrap()) << "dropping after at most 0.5 s";
    Seconds(2.1);
    EXPECT_FALSE(trap_->GetStatusTrap());
    EXPECT_LT(Height(), -100.0f) << "gone far below";
    EXPECT_GT(Height(), -150.0f);
}

TEST_F(TrapTest, ChunkLaidAgainPutsADroppedPieceBackReadyToTrigger) {
    Touch(*hero_);
    Seconds(4.0);
    ASSERT_LT(Height(), -100.0f);
    chunk_->SetActive(false);
    chunk_->SetActive(true);
    chunk_->GetBehaviour<TerrainInformation>()->Restart(false);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_FALSE(trap_->Triggered());
    Touch(*hero_);
    Seconds(0.2);
    EXPECT_NEAR(Height(), -3.2f, 0.3f) << "sets off again";
}

TEST_F(TrapTest, TheBedHasAHoleUnderThePieceOnly) {
    Frames(2);
    struct Case {
        Vec3 from;
        bool piece;  // the ray meets the piece, else the bed
    };
    for (const Case c : {Case{{0.0f, 3.0f, 0.0f}, true}, Case{{0.0f, 3.0f, 4.5f}, true},
                         Case{{0.0f, 3.0f, 6.0f}, false}, Case{{5.0f, 3.0f, 0.0f}, false},
                         Case{{-5.0f, 3.0f, -18.0f}, false}}) {
        const auto hit = ScenePhysics::Current().Raycast(c.from, Vec3(0, -1, 0), 50.0f, kAllLayers);
        ASSERT_TRUE(hit) << c.from.x << "," << c.from.z;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
        EXPECT_EQ(hit->collider->Object().GetBehaviour<BonusRoadDown>() != nullptr, c.piece) << c.from.x << "," << c.from.z;
    }
    // Once the piece has dropped away nothing is under the middle lane there.
    Touch(*hero_);
    Seconds(4.0);
    EXPECT_FALSE(ScenePhysics::Current().Raycast({0.0f, 3.0f, 0.0f}, Vec3(0, -1, 0), 50.0f, kAllLayers));
}

}  // namespace
}  // namespace lw::test
