// The built-in player on the real track content, held at the start speed for
// three minutes: it stays in the run, and chunks are recycled, not made.
#include "game/core/scene_ports.h"
#include "game/runner/autoplay.h"
#include "game/track/track_scene.h"
#include "tests/runner/hero_fixture.h"

namespace lw::test {
namespace {

using M = Modules;

TEST(TrackSoak, AutoplaySurvivesAtTheStartSpeed) {
    ResetModules();
    M::gameGuide = "NO";
    World world(11);
    ScenePhysics physics(world);
    SetupGameLayers(physics.Layers());
    if (!SharedAnimations().Clip("hero_run")) {
        ASSERT_EQ(SharedAnimations().LoadFolder(ContentDir() / "anim"), std::vector<std::string>{});
    }
    TrackContent content = LoadTrackContent(ContentDir() / "track");
    // The balloon and the bonus road change scenes, which needs the game's
    // scene loading, absent here: this run keeps to the normal scenes.
    for (ChunkTemplate& chunk : content.chunks)
        std::erase_if(chunk.pieces, [](const ChunkPiece& p) {
            return p.kind == PieceKind::item && (p.item == TypeItems::balloon || p.item == TypeItems::roadBonus);
        });
    GameObject& camera = world.Create("MainCamera");
    const TrackParts track = BuildTrack(world, content, camera);
    for (int i = 0; i < 5000 && !track.pool->Done(); ++i) world.Step(1.0 / 60.0);
    ASSERT_TRUE(track.pool->Done());
    HeroController& hero = CreateHero(world, ContentDir());
    OpenScenePorts(world).heroGroundNear = [&hero] { return hero.GetGroundNear(); };
    hero.Object().AddBehaviour<AutoPlayer>().trackSpeedFactor = content.tuning.numEditSpeed;
    world.Step(1.0 / 60.0);
    M::statusGame = StatusGame::play;
    track.terrain->ResetTerrain();
    hero.ReStart();

    const float startSpeed = M::speedGame;
    int moves = 0, jumps = 0, rolls = 0;
    std::size_t objectsAfterAMinute = 0;
    int frame = 0;
    for (; frame < 3 * 60 * 60 && M::statusGame == StatusGame::play; ++frame) {
        M::speedGame = startSpeed;
        const bool wasMoving = hero.MoveRunning(), wasRising = hero.RiseRunning(), wasDown = hero.IsDown();
        world.Step(1.0 / 60.0);
        moves += !wasMoving && hero.MoveRunning();
        jumps += !wasRising && hero.RiseRunning();
        rolls += !wasDown && hero.IsDown();
        if (frame == 60 * 60) objectsAfterAMinute = world.ObjectCount();
    }
    EXPECT_EQ(M::statusGame, StatusGame::play) << "the run ended after " << frame / 60 << " s at x "
                                               << hero.Object().Position().x << ", chunks "
                                               << testing::PrintToString(track.terrain->ActiveChunkCodes());
    EXPECT_GT(moves, 0);
    EXPECT_GT(jumps, 0);
    EXPECT_GT(rolls, 0);
    EXPECT_EQ(world.ObjectCount(), objectsAfterAMinute);
    ResetModules();
}

}  // namespace
}  // namespace lw::test
