// The hoverboard: mounting from the stock, the crash it absorbs (and a second
// hit during its close), the spare board on the character and the chosen
// board's look on it, the sparks of a lane change and the looks the
// attached board carries over.
#include "engine/graphics/scene_graphics.h"
#include "game/runner/hoverboard.h"
#include "tests/powerups/powerups_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

// The search finds the board whether it is shown or hidden, which the tests below rely on when
// they read ActiveSelf from the result.
GameObject* SpareBoard(const HeroController& hero) {
    return hero.Object().FindChild("Model/Body/Torso/Backpack/SpareSkis");
}

TEST_F(PowerUpTest, TheDoubleTapMountsABoardFromTheStock) {
    M::totalSkis = 2;
    hero_->UseSkis();
    EXPECT_TRUE(M::useSkis);
    EXPECT_EQ(M::totalSkis, 1);
    // The stock is written when the board is mounted, so ending the run at any later moment cannot
    // give the board back.
    EXPECT_EQ(Stored("SaveSkis"), EncodeInt(1));
    GameObject* board = hero_->SkisNow();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Parent()->Name(), "BoneSkis");
    EXPECT_NE(board->GetBehaviour<MeshRenderer>(), nullptr) << "the copy carries the template's mesh";
    EXPECT_EQ(hero_->AniNow(), TypeAniRun::callSkis);
    Frames(3);
    EXPECT_NE(Panel(TypeItems::hoverboard), nullptr);
    // One board is still in stock here, so it is the ride in progress and not an empty stock that
    // refuses the second call.
    hero_->UseSkis();
    EXPECT_EQ(M::totalSkis, 1) << "no second board while riding";
}

TEST_F(PowerUpTest, AStoredBoardCodeOutsideTheCatalogueRidesTheFirstBoard) {
    // The last code is shaped like a path: a lookup that pasted it into a file name could reach a
    // model that is no board. Each code must end at board 001.
    for (const char* code : {"999", "", "../items/magnet"}) {
        const GameObject* board = BoardTemplate(code).Get();
        ASSERT_NE(board, nullptr) << code;
        EXPECT_EQ(board->GetBehaviour<SkisController>()->idSkis, "001") << code;
    }
    M::codeSkisUse = "999";
    M::totalSkis = 1;
    hero_->UseSkis();
    EXPECT_NE(hero_->SkisNow(), nullptr);
}

TEST_F(PowerUpTest, NoBoardWithoutStockOrDuringAFlight) {
    M::totalSkis = 0;
    hero_->UseSkis();
    EXPECT_FALSE(M::useSkis);
    // The stock is filled again so that only the flight can refuse the board. It must still be 3
    // afterwards, which shows that a refused mount costs nothing.
    M::totalSkis = 3;
    PickUp(TypeItems::jetpack);
    hero_->UseSkis();
    EXPECT_FALSE(M::useSkis);
    EXPECT_EQ(M::totalSkis, 3);
}

TEST_F(PowerUpTest, TheBoardAbsorbsACrashAndASecondHitDuringItsClose) {
    hero_->UseSkis();
    Frames(60);
    GameObject& wall = Obstacle(0.0f, 14.0f, Vec3(3.8f, 4.0f, 0.6f), {TypeBarrier::normal, TypeFalling::front});
    wall.AddBehaviour<Conveyor>(30.0f);
    // Either sign ends the wait, because the panel and the flag need not go in the same frame. The
    // five frames further down let the other one follow.
    const int hit = FramesUntil([&] { return Panel(TypeItems::hoverboard) == nullptr || !M::useSkis; }, 120);
    ASSERT_GT(hit, 0);
    EXPECT_EQ(M::statusGame, StatusGame::play) << "the first hit is absorbed";
    Frames(5);
    EXPECT_FALSE(M::useSkis) << "the board ends with its panel";
    EXPECT_EQ(M::statusGame, StatusGame::play);
    EXPECT_EQ(M::distanceEnemy, 2);
}

TEST_F(PowerUpTest, ASecondHitInTheBoardsCloseIsAbsorbedTooAndAThirdCrashes) {
    hero_->UseSkis();
    Frames(30);
    GameObject& wall = Obstacle(0.0f, 40.0f, Vec3(3.8f, 4.0f, 0.6f), {TypeBarrier::normal, TypeFalling::front});
    // The contact goes straight to the handler and the wall stays 40 ahead, so each hit lands on a
    // known frame and physics adds none of its own.
    hero_->HandleContactSide(TypeCollider::front, wall);
    Frames(6);  // 0.1 s: the panel is closing, the board still on
    ASSERT_TRUE(M::useSkis);
    ASSERT_NE(Panel(TypeItems::hoverboard), nullptr);
    hero_->HandleContactSide(TypeCollider::front, wall);
    EXPECT_EQ(M::statusGame, StatusGame::play);
    // A panel takes 0.3 s to close, which is 18 frames at 60 a second. With the 6 already run,
    // these 30 carry the test well past the end of the board.
    Frames(30);
    EXPECT_FALSE(M::useSkis);
    EXPECT_EQ(hero_->SkisNow(), nullptr);
    hero_->HandleContactSide(TypeCollider::front, wall);
    EXPECT_EQ(M::statusGame, StatusGame::over) << "without the board a front hit is a crash";
}

TEST_F(PowerUpTest, TheSpareBoardShowsWhileBoardsAreOwnedAndNoneIsRidden) {
    ASSERT_NE(SpareBoard(*hero_), nullptr);
    M::totalSkis = 2;
    Frames(5);
    EXPECT_TRUE(SpareBoard(*hero_)->ActiveSelf());
    // Mounting takes one board of the two, so one is still owned while riding. The spare must hide
    // because of the ride, not because the stock ran out.
    hero_->UseSkis();
    Frames(5);
    EXPECT_FALSE(SpareBoard(*hero_)->ActiveSelf()) << "riding";
    // The ride ends here without a crash, and the board left in stock is what brings the spare
    // back.
    hero_->RemoveSkisItem(true);
    Frames(5);
    EXPECT_TRUE(SpareBoard(*hero_)->ActiveSelf());
    M::totalSkis = 0;
    Frames(5);
    EXPECT_FALSE(SpareBoard(*hero_)->ActiveSelf()) << "none owned";
}

TEST_F(PowerUpTest, ALaneChangeOnTheBoardSparksOnItsSide) {
    hero_->UseSkis();
    Frames(60);
    GameObject* board = hero_->SkisNow();
    ASSERT_NE(board, nullptr);
    auto* left = board->FindChild("SparkLeft")->GetBehaviour<ParticleEmitter>();
    auto* right = board->FindChild("SparkRight")->GetBehaviour<ParticleEmitter>();
    ASSERT_TRUE(left && right);
    EXPECT_FALSE(left->emitting);
    // The emitter must be on as soon as the call returns, with no frame in between. Live particles
    // are checked only after three more frames, since they need time to be emitted.
    hero_->MoveLeft(false);
    EXPECT_TRUE(left->emitting);
    EXPECT_FALSE(right->emitting);
    Frames(3);
    EXPECT_GT(left->LiveCount(), 0u);
    Frames(30);
    EXPECT_FALSE(left->emitting) << "a short burst";
}

TEST_F(PowerUpTest, AttachedModelsCarryTheirMeshesAndTrails) {
    PickUp(TypeItems::jetpack);
    // The lookup goes deeper than the direct children: the rocket hangs under Torso, and its flame
    // and tank are then searched from the rocket itself.
    const GameObject* rocket = M::GetChildObject(&hero_->Object(), "Rocket");
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->Parent()->Name(), "Torso");
    const GameObject* flame = M::GetChildObject(rocket, "FlameL");
    ASSERT_NE(flame, nullptr);
    const auto* emitter = flame->GetBehaviour<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->emitting);
    EXPECT_NE(M::GetChildObject(rocket, "TankL")->GetBehaviour<MeshRenderer>(), nullptr);
    Frames(10);
    EXPECT_GT(emitter->LiveCount(), 0u);
}

// The spare board wears the chosen board's deck each time it is shown; a
// code outside the catalogue leaves the look it had.
TEST_F(PowerUpTest, TheSpareBoardWearsTheChosenBoard) {
    GameObject* spare = SpareBoard(*hero_);
    ASSERT_NE(spare, nullptr);
    // Reads the renderer from the board's template, so the spare is compared with the source of
    // the look and not with another copy.
    const auto Deck = [](const char* code) {
        const GameObject* board = BoardTemplate(code).Get();
        return board ? board->GetBehaviour<MeshRenderer>() : nullptr;
    };
    // The look is taken over when the spare is shown. Hiding it first makes the second call a real
    // change even if the spare was already visible.
    const auto Reshow = [spare] {
        spare->SetActive(false);
        spare->SetActive(true);
    };
    for (const char* code : {"006", "003", "001"}) {
        M::codeSkisUse = code;
        Reshow();
        ASSERT_NE(Deck(code), nullptr) << code;
        EXPECT_EQ(spare->GetBehaviour<MeshRenderer>()->mesh, Deck(code)->mesh) << code;
        EXPECT_EQ(spare->GetBehaviour<MeshRenderer>()->material.baseColour, Deck(code)->material.baseColour) << code;
    }
    // The loop ended on 001, the board an unknown code falls back to when mounted. Starting from
    // 003 tells a look that was kept from one that fell back.
    M::codeSkisUse = "003";
    Reshow();
    M::codeSkisUse = "999";
    Reshow();
    EXPECT_EQ(spare->GetBehaviour<MeshRenderer>()->material.baseColour, Deck("003")->material.baseColour);
}

}  // namespace
}  // namespace lw::test
