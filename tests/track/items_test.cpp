// Chunk items and barriers: the near-start rule, show rolls and
// alternatives, the flight rule, vehicles and their horn.
#include <gtest/gtest.h>

#include "game/core/modules.h"
#include "game/track/barrier.h"
#include "game/track/item_information.h"
#include "tests/support/played_sounds.h"
#include "tests/track/track_fixture.h"

namespace lw::test {
namespace {

// Puts single items and barriers into the fixture's world, sets the global Modules state, calls
// CallStart by hand and reads back what is still active. CallStart applies the hide rules, so
// fields and globals must be set before it. Distance and driving are judged later, while Frames
// steps the world.
class ItemsTest : public TrackTest {
protected:
    // The default of 100 keeps the show roll out of tests about other rules, while 0 makes the
    // item lose it.
    ItemInformation& Item(float z, int percentShow = 100) {
        GameObject& o = world_->Create("Item");
        o.SetPosition({0.0f, 1.0f, z});
        auto& item = o.AddBehaviour<ItemInformation>();
        item.percentShow = percentShow;
        // This becomes Child(0), whose active state the range test reads instead of the item's
        // own.
        world_->Create("Model", &o);
        return item;
    }

    // z is the barrier's middle, so its near end lies at z minus half the length. A negative speed
    // drives it towards smaller z, to where the run starts.
    BarrierController& Barrier(float x, float z, float length, float speed = 0.0f) {
        GameObject& o = world_->Create("Barrier");
        o.SetPosition({x, 0.0f, z});
        auto& barrier = o.AddBehaviour<BarrierController>();
        barrier.lengthBarrier = length;
        barrier.speedMove = speed;
        return barrier;
    }
};

// In the menu the limit falls between 25 and 35. The train's middle is at 35 like the far item's,
// yet it hides, because a barrier is judged by its near end.
TEST_F(ItemsTest, NearStartRuleKeepsTheStartFree) {
    Modules::statusGame = StatusGame::menu;
    ItemInformation& near = Item(25.0f);
    ItemInformation& far = Item(35.0f);
    BarrierController& train = Barrier(0.0f, 35.0f, 20.0f);  // near end at 25
    near.CallStart();
    far.CallStart();
    train.CallStart();
    EXPECT_FALSE(near.Object().ActiveSelf());
    EXPECT_TRUE(far.Object().ActiveSelf());
    EXPECT_FALSE(train.Object().ActiveSelf());
    Modules::statusGame = StatusGame::play;
    // The first CallStart switched the item off. It is switched on again to show that during play
    // the same place is allowed.
    near.Object().SetActive(true);
    near.CallStart();
    EXPECT_TRUE(near.Object().ActiveSelf());
}

TEST_F(ItemsTest, LostRollShowsTheAlternative) {
    Modules::statusGame = StatusGame::play;
    ItemInformation& item = Item(40.0f, 0);
    ItemInformation& other = Item(40.0f);
    // Starts hidden, so that only the lost roll can have switched it on.
    other.Object().SetActive(false);
    item.objectOther = other.Object().Ref();
    // One lost roll could be luck; twenty in a row show that 0 percent does not win. The item is
    // switched back on each round because losing hides it.
    for (int i = 0; i < 20; ++i) {
        item.Object().SetActive(true);
        item.CallStart();
        EXPECT_FALSE(item.Object().ActiveSelf());
        EXPECT_TRUE(other.Object().ActiveSelf());
    }
}

// All four stand at 60, so distance cannot explain the difference: heightItem saves one item, and
// length 20 against 1 saves one barrier.
TEST_F(ItemsTest, JetpackFlightHidesGroundItemsAndShortBarriers) {
    Modules::statusGame = StatusGame::play;
    Modules::useRocket = true;
    ItemInformation& ground = Item(60.0f);
    ItemInformation& sky = Item(60.0f);
    sky.heightItem = true;
    BarrierController& low = Barrier(0.0f, 60.0f, 1.0f);
    BarrierController& train = Barrier(0.0f, 60.0f, 20.0f);
    for (Behaviour* b : {static_cast<Behaviour*>(&ground), static_cast<Behaviour*>(&sky)})
        static_cast<ItemInformation*>(b)->CallStart();
    low.CallStart();
    train.CallStart();
    EXPECT_FALSE(ground.Object().ActiveSelf());
    EXPECT_TRUE(sky.Object().ActiveSelf());
    EXPECT_FALSE(low.Object().ActiveSelf());
    EXPECT_TRUE(train.Object().ActiveSelf());
}

TEST_F(ItemsTest, ChallengeItemWithShortServerListHides) {
    Modules::statusGame = StatusGame::play;
    // Two texts are in use but the required list holds one, already collected, so the item must
    // hide when the search finds nothing to show.
    Modules::dataChallengeUse = "A;B";
    Modules::listTextRequire = {"A"};
    Modules::listTextColect = {"A"};  // everything collected: no next text
    ItemInformation& item = Item(60.0f);
    item.typeItem = TypeItems::challenge;
    item.CallStart();
    EXPECT_FALSE(item.Object().ActiveSelf());
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    Modules::dataMissionsUse = "1";
#pragma GCC diagnostic pop
    Modules::indexItemMissions = 3;  // past an empty mission list
    ItemInformation& mission = Item(60.0f);
    mission.typeItem = TypeItems::missions;
    mission.CallStart();
    EXPECT_FALSE(mission.Object().ActiveSelf());
}

TEST_F(ItemsTest, CoinStaysHiddenUntilWithinRange) {
    Modules::statusGame = StatusGame::play;
    ItemInformation& coin = Item(80.0f);
    coin.CallStart();
    GameObject* model = coin.Object().Child(0);
    EXPECT_FALSE(model->ActiveSelf());
    // Time alone must not reveal the model at 80; the distance is looked at again as frames run,
    // so moving to 45 does.
    Frames(3);
    EXPECT_FALSE(model->ActiveSelf());
    coin.Object().SetPosition({0.0f, 1.0f, 45.0f});
    Frames(3);
    EXPECT_TRUE(model->ActiveSelf());
}

TEST_F(ItemsTest, VehicleDrivesOnlyWhenNearAndHornsOnceInItsLane) {
    Modules::statusGame = StatusGame::play;
    PlayedSounds sounds(*world_, TrackContentDir().parent_path());
    BarrierController& mine = Barrier(0.0f, 120.0f, 20.0f, -0.2f);
    BarrierController& other = Barrier(5.0f, 80.0f, 20.0f, -0.2f);
    // Both share one clip, so a second horn would show up as a second entry in the played list.
    mine.audioHorn = other.audioHorn = "chaser";
    mine.CallStart();
    other.CallStart();
    Frames(6);  // near end at 110: stands still
    EXPECT_FLOAT_EQ(mine.Object().Position().z, 120.0f);
    EXPECT_LT(other.Object().Position().z, 80.0f);
    // The near end is now at 90, which is close enough to drive. Getting below 70 takes 30 /
    // 0.156, about 193 physics steps.
    mine.Object().SetPosition({0.0f, 0.0f, 100.0f});
    Frames(300);  // 0.156 units per physics step at the start speed
    EXPECT_LT(mine.Object().Position().z, 70.0f);
    EXPECT_TRUE(mine.HornConsidered());
    // The flag is set for the other lane too, so its silence is a decision and not a barrier that
    // never came close.
    EXPECT_TRUE(other.HornConsidered());
    EXPECT_EQ(sounds.played, std::vector<AudioClipHandle>{"chaser"}) << "one horn";
}

}  // namespace
}  // namespace lw::test
