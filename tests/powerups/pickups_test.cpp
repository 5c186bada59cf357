// Pickups by trigger contact: counts and stocks with their caps, each saved
// at once; what is ignored; the gate view that leaves its item in place; the
// mission and challenge tokens.
#include "game/core/modules_store.h"
#include "game/runner/camera_controller.h"
#include "tests/powerups/powerups_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// One row of the stock test. The pointer lets a single loop set and read different counters, and
// the key names the entry where the same number must be saved.
struct StockCase {
    const char* what;
    TypeItems item;
    int* stock;
    int before;
    int after;
    const char* key;
};

TEST_F(PowerUpTest, StockPickupsAreCappedAndSavedAtOnce) {
    // The caps are 9999 boards, 10 head starts and 7 boosters. The row that starts at 12 head
    // starts guards stocks already above the cap: taking the smaller of 12 + 1 and 10 would cut it
    // to 10, but it must stay 12.
    const StockCase cases[] = {
        {"a key", TypeItems::key, &M::totalKey, 10, 11, "SaveKey"},
        {"a hoverboard", TypeItems::hoverboard, &M::totalSkis, 3, 4, "SaveSkis"},
        {"a hoverboard at the cap", TypeItems::hoverboard, &M::totalSkis, 9999, 9999, "SaveSkis"},
        {"a head start", TypeItems::headStart, &M::totalHeadStart, 9, 10, "SaveHeadStart"},
        {"a head start at the cap", TypeItems::headStart, &M::totalHeadStart, 10, 10, "SaveHeadStart"},
        {"a head start above the cap keeps the stock", TypeItems::headStart, &M::totalHeadStart, 12, 12, "SaveHeadStart"},
        {"a score booster", TypeItems::scoreBooster, &M::totalScoreBooster, 6, 7, "SaveScoreBooster"},
        {"a score booster at the cap", TypeItems::scoreBooster, &M::totalScoreBooster, 7, 7, "SaveScoreBooster"},
    };
    for (const auto& c : cases) {
        *c.stock = c.before;
        // The line above changes only the counter in memory, so the stored number can come only
        // from the pickup. The capped board row shows that a pickup which adds nothing still
        // saves: the row before it left 4 in the store, and now it must hold 9999.
        PickUp(c.item);
        EXPECT_EQ(*c.stock, c.after) << c.what;
        EXPECT_EQ(Stored(c.key), EncodeInt(c.after)) << c.what << ": the store holds it right after the pickup";
    }
    const int multiplier = M::xPointPlayer;
    PickUp(TypeItems::scoreBooster);
    EXPECT_EQ(M::xPointPlayer, multiplier) << "a booster on the track goes to the stock, not the score";
}

TEST_F(PowerUpTest, CoinsAndBoxesCountForTheRunOnly) {
    PickUp(TypeItems::coin);
    PickUp(TypeItems::coin);
    PickUp(TypeItems::mysteryBox);
    EXPECT_EQ(M::coinPlayer, 2);
    EXPECT_EQ(Shown(M::textCoinPlay), "2");
    EXPECT_EQ(M::totalMysteryBox, 1);
    EXPECT_EQ(Stored("SaveCoin"), "") << "coins are banked at game over";
}

TEST_F(PowerUpTest, WhatIsNotAPickupIsIgnored) {
    GameObject& taken = PlaceItem(TypeItems::coin);
    // Child 0 is the model that PlaceItem adds. Hiding it marks the coin as taken although its
    // trigger is still active and touches the hero.
    taken.Child(0)->SetActive(false);
    Frames(3);
    EXPECT_EQ(M::coinPlayer, 0) << "a coin already taken";

    // This trigger has the size and height of a placed item but no ItemInformation, so contact
    // alone must not count as a pickup.
    GameObject& plain = world_.Create("Trigger");
    plain.SetPosition(HeroPosition() + Vec3(0.0f, 1.3f, 0.0f));
    plain.AddBehaviour<BoxCollider>(Vec3(1.5f), Vec3(0.0f), true);
    Frames(3);
    EXPECT_EQ(M::coinPlayer, 0);

    M::statusGame = StatusGame::start;
    PickUp(TypeItems::magnet);
    EXPECT_FALSE(M::useMagnet) << "nothing is picked up outside the run";
    EXPECT_EQ(M::containMesItems->ChildCount(), 0u);
}

TEST_F(PowerUpTest, PickedItemsHideExceptTheTrampoline) {
    GameObject& key = PlaceItem(TypeItems::key);
    Frames(3);
    EXPECT_FALSE(key.ActiveSelf());
    // The shift of 0.4 is less than half the trigger's 1.5, so the box still covers the hero's
    // line at x 0.
    GameObject& trampoline = PlaceItem(TypeItems::trampoline, 0.4f);
    Frames(3);
    EXPECT_TRUE(trampoline.ActiveSelf());
}

TEST_F(PowerUpTest, AGateLeavesItsItemInItsChunkAndTheCameraReturns) {
    GameObject& cameraObject = world_.Create("MainCamera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddBehaviour<CameraController>();
    GameObject& chunk = world_.Create("Chunk");
    GameObject& item = PlaceItem(TypeItems::nextGate);
    item.SetParent(&chunk, true);
    GameObject& point = world_.Create("FollowPoint", &item);
    // The point is a child of the item, so its world position differs from this local offset. The
    // marker must stand at the world position.
    point.SetLocalPosition(Vec3(0.0f, 6.0f, 20.0f));
    item.GetBehaviour<ItemInformation>()->pointFllow = point.Ref();
    Frames(3);
    GameObject* marker = camera.ObjectFollow();
    ASSERT_NE(marker, nullptr);
    // The reference is taken while the marker lives. Once the marker is destroyed the raw pointer
    // must not be used, but the reference can still be tested and reads as false.
    const ObjectRef markerRef = marker->Ref();
    EXPECT_NE(marker, &item);
    EXPECT_EQ(marker->Position(), point.Position());
    EXPECT_FLOAT_EQ(camera.timeFollow, 0.5f);
    EXPECT_EQ(item.Parent(), &chunk) << "the pooled gate stays in its chunk";
    EXPECT_TRUE(item.ActiveSelf());
    Frames(125);
    EXPECT_EQ(camera.ObjectFollow(), &hero_->Object());
    EXPECT_FALSE(markerRef) << "the marker is gone";
}

TEST_F(PowerUpTest, MissionTokensCountOnlyWhileAMissionIsHeld) {
    // The goal and reward are set while no mission is held, so the first token shows that the held
    // mission's text, not the goal, decides whether tokens count.
    M::totalItemMissions = 2;
    M::indexBonusMissions = kRewardKeys;
    M::totalBonusMissions = 3;
    PickUp(TypeItems::missions);
    EXPECT_EQ(M::runItemMissions, 0) << "a token of a given-up mission";
    M::dataMissionsUse = "M1;2;1;3";
    const int keys = M::totalKey;
    PickUp(TypeItems::missions);
    EXPECT_EQ(M::runItemMissions, 1);
    // This second token reaches the goal of 2. The mission text moves unchanged from the current
    // to the old slot, and the 3 keys are added and saved in the same step.
    PickUp(TypeItems::missions);
    EXPECT_EQ(M::dataMissionsUse, "");
    EXPECT_EQ(M::dataMissionsOld, "M1;2;1;3");
    EXPECT_EQ(M::totalKey, keys + 3) << "the reward is granted";
    EXPECT_EQ(Stored("SaveKey"), EncodeInt(keys + 3));
    PickUp(TypeItems::missions);
    EXPECT_EQ(M::runItemMissions, 2) << "nothing more once completed";

    // A held mission whose count was never loaded must not pay at its first token.
    M::dataMissionsUse = "M2;2;1;3";
    // With a goal of 0 the first token would make the count 1, already past the goal, and a plain
    // comparison would pay out. The keys must stay at the 3 won above.
    M::totalItemMissions = 0;
    M::runItemMissions = 0;
    PickUp(TypeItems::missions);
    EXPECT_EQ(M::dataMissionsUse, "M2;2;1;3");
    EXPECT_EQ(M::totalKey, keys + 3);
}

TEST_F(PowerUpTest, ChallengeLettersCountInOrderWhileAChallengeIsHeld) {
    M::listTextRequire = {"R", "U", "N"};
    M::indexBonusChallenge = kRewardHeadStarts;
    M::totalBonusChallenge = 1;
    // The letter's index and text are filled in after the item is placed but before a frame runs,
    // so they are ready when the hero touches it.
    auto letter = [&](int index, const char* value) {
        GameObject& item = PlaceItem(TypeItems::challenge);
        auto* info = item.GetBehaviour<ItemInformation>();
        info->indexText = index;
        info->valueText = value;
        Frames(3);
    };
    letter(0, "R");
    EXPECT_TRUE(M::listTextColect.empty()) << "no challenge held";
    M::dataChallengeUse = "C1";
    letter(0, "R");
    // Only R is collected, so the next place is 1. The N at place 2 is dropped and not kept for
    // later, which is why it is picked up again after the U.
    letter(2, "N");
    EXPECT_EQ(M::listTextColect, (StringList{"R"})) << "out of order is ignored";
    letter(1, "U");
    letter(2, "N");
    EXPECT_EQ(M::dataChallengeUse, "");
    EXPECT_EQ(M::dataChallengeOld, "C1");
    EXPECT_EQ(M::totalHeadStart, 1);
}

TEST_F(PowerUpTest, TheHeadStartButtonStartsTheCableRide) {
    // The ride starts without an item in the world. The flag is set before the call returns, while
    // the panel is looked for only after three frames.
    hero_->RunFunctionItem(TypeItems::hoverbike, 0.0f, true);
    EXPECT_TRUE(M::useCable);
    EXPECT_EQ(M::distanceEnemy, 2);
    Frames(3);
    EXPECT_NE(Panel(TypeItems::hoverbike), nullptr);
    EXPECT_TRUE(HasModel("Cable"));
}

}  // namespace
}  // namespace lw::test
