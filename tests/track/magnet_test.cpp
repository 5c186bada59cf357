// Coin attraction: the magnet pulls every shown coin in its radius to itself;
// sneakers and the hoverboard take only the coins of the hero's lane that are
// already behind and below it. A pulled coin counts once and goes home.
#include <gtest/gtest.h>

#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/track/item_information.h"
#include "game/track/magnet_controller.h"
#include "tests/track/track_fixture.h"

namespace lw::test {
namespace {

// Hangs a MagnetController on a hero at height 1 and steps frames to see which coins get an
// enabled MoveToMagnet. A pulled coin leaves its chunk, flies to the magnet, adds to
// Modules::coinPlayer and returns to the chunk hidden. Game state and hero are set in SetUp, and
// coins are placed before the magnet.
class MagnetTest : public TrackTest {
protected:
    void SetUp() override {
        // Must come first, as the lines below already need the world it prepares.
        TrackTest::SetUp();
        Modules::statusGame = StatusGame::play;
        hero_ = &world_->Create("Hero");
        hero_->SetPosition({0.0f, 1.0f, 0.0f});
        Modules::mainCharacter = hero_->Ref();
        chunk_ = &world_->Create("Chunk");
    }

    GameObject& Coin(Vec3 at) {
        // The chunk as parent gives the tests something to see the coin leave and return to.
        GameObject& coin = world_->Create("Coin", chunk_);
        coin.SetPosition(at);
        coin.AddBehaviour<ItemInformation>().typeItem = TypeItems::coin;
        coin.AddBehaviour<BoxCollider>(Vec3(1.0f), Vec3(0.0f), true);
        world_->Create("Model", &coin);
        return coin;
    }

    MagnetController& Magnet(TypeMagnet type, float speed = 0.5f) {
        GameObject& o = world_->Create("Magnet", hero_);
        // Sits exactly on the hero, so distances to coins are measured from the hero's position.
        o.SetLocalPosition({0.0f, 0.0f, 0.0f});
        auto& magnet = o.AddBehaviour<MagnetController>();
        magnet.typeMagnet = type;
        magnet.speedMove = speed;
        return magnet;
    }

    // False both for a coin that has no MoveToMagnet and for one whose MoveToMagnet is switched
    // off.
    static bool Pulled(const GameObject& coin) {
        const auto* pull = coin.GetBehaviour<MoveToMagnet>();
        return pull && pull->Enabled();
    }

    GameObject* hero_ = nullptr;
    GameObject* chunk_ = nullptr;
};

// The near coin is sqrt(25 + 16), about 6.4 units away and well off the hero's lane, so the magnet
// reaches across lanes. The far one is 30 away.
TEST_F(MagnetTest, MagnetPullsCoinsInItsRadiusAndCountsEachOnce) {
    GameObject& near = Coin({5.0f, 1.0f, 4.0f});
    GameObject& far = Coin({0.0f, 1.0f, 30.0f});
    Magnet(TypeMagnet::magnet);
    Frames(6);
    EXPECT_TRUE(Pulled(near));
    EXPECT_FALSE(Pulled(far));
    EXPECT_EQ(near.Parent(), nullptr) << "a pulled coin leaves its chunk";
    Frames(120);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(Pulled(near));
    EXPECT_EQ(near.Parent(), chunk_) << "and comes back to it once taken";
    EXPECT_FALSE(near.Child(0)->ActiveSelf()) << "hidden until the chunk is laid again";
    Frames(60);
    EXPECT_EQ(Modules::coinPlayer, 1) << "a hidden coin is not pulled again";
}

// Each refused case breaks just one condition, with the hero at x 0, height 1 and z 0: z 2 is
// ahead, x 5 is another lane, and 1.5 is above.
TEST_F(MagnetTest, SneakersTakeOnlyTheLaneBehindAndBelow) {
    const struct {
        Vec3 at;
        bool pulled;
    } cases[] = {
        {{0.2f, 0.5f, -1.0f}, true},   // own lane, below, behind
        {{0.2f, 0.5f, 2.0f}, false},   // still ahead
        {{5.0f, 0.5f, -1.0f}, false},  // another lane
        {{0.0f, 1.5f, -1.0f}, false},  // above the hero
    };
    std::vector<GameObject*> coins;
    for (const auto& c : cases) coins.push_back(&Coin(c.at));
    Magnet(TypeMagnet::sneaker, 0.001f);  // slow, so pulled coins are still on their way
    Frames(6);
    for (std::size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(Pulled(*coins[i]), cases[i].pulled) << "case " << i;
}

TEST_F(MagnetTest, BoardAndSneakersYieldToTheMagnet) {
    // This coin meets the lane, height and behind conditions, so without the flag it would be
    // taken.
    GameObject& coin = Coin({0.0f, 0.5f, -1.0f});
    // No real magnet is created, so the flag alone must hold the other two back.
    Modules::useMagnet = true;
    Magnet(TypeMagnet::hoverboard);
    Magnet(TypeMagnet::sneaker);
    Frames(12);
    EXPECT_FALSE(Pulled(coin));
}

TEST_F(MagnetTest, AGameOverSendsPulledCoinsHomeUncounted) {
    GameObject& coin = Coin({3.0f, 1.0f, 5.0f});
    Magnet(TypeMagnet::magnet);
    Frames(6);
    // Without a pull under way the checks below would hold trivially: the coin would still be in
    // its chunk and uncounted.
    ASSERT_TRUE(Pulled(coin));
    Modules::statusGame = StatusGame::over;
    Frames(2);
    EXPECT_FALSE(Pulled(coin));
    EXPECT_EQ(coin.Parent(), chunk_);
    EXPECT_EQ(Modules::coinPlayer, 0);
}

}  // namespace
}  // namespace lw::test
