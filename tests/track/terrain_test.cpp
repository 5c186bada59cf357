// Track streaming: scene looping, alternatives and borrowing, stored layout
// replay, the speed ramp and its cap, the resume-point checks, scene
// switches, the score text and recycling without growth.
#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/track/terrain_information.h"
#include "tests/track/track_fixture.h"

namespace lw::test {
namespace {

ChunkTemplate Chunk(const std::string& code, std::vector<std::string> alts = {}, int percentRan = 0,
                    bool menu = true) {
    ChunkTemplate c = ParseChunk(PlainChunk(code), code + ".chunk");
    c.alternatives = std::move(alts);
    c.percentRan = percentRan;
    c.supportMenu = menu;
    return c;
}

std::vector<ChunkTemplate> Letters(const std::string& letters) {
    std::vector<ChunkTemplate> chunks;
    for (char c : letters) chunks.push_back(Chunk(std::string(1, c)));
    return chunks;
}

using Codes = std::vector<std::string>;

TEST_F(TrackTest, NormalSceneLoopsAfterItsLastChunk) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nnormal A B C\n", Letters("ABC"));
    Terrain().ResetTerrain();
    EXPECT_EQ(Terrain().ActiveChunkCodes(), (Codes{"A", "B"}));
    Terrain().listShowTerrain.front()->SetActive(false);
    Terrain().listShowTerrain.erase(Terrain().listShowTerrain.begin());
    Terrain().AddNewTerrain(true);
    Terrain().listShowTerrain.front()->SetActive(false);
    Terrain().listShowTerrain.erase(Terrain().listShowTerrain.begin());
    Terrain().AddNewTerrain(true);
    EXPECT_EQ(Terrain().ActiveChunkCodes(), (Codes{"C", "A"}));
    EXPECT_EQ(Terrain().RunIndex(), 1);
    // Edge to edge along z.
    const float z0 = Terrain().listShowTerrain[0]->LocalPosition().z;
    const float z1 = Terrain().listShowTerrain[1]->LocalPosition().z;
    EXPECT_FLOAT_EQ(z1 - z0, 40.0f);
}

TEST_F(TrackTest, AlternativesBorrowOnlyOutsideTheNextChunks) {
    const struct {
        int maxShow;
        int percentRan;
        float alwaysFrom;  // speedRanAlways; the run starts at speed 0.78
        const char* first;
    } cases[] = {
        {2, 100, 0.0f, "X"},  // X at index 3 lies beyond the next two
        {4, 100, 0.0f, "A"},  // X at index 3 is one of the next four: never borrowed
        {2, 0, 0.0f, "A"},
        {2, 0, 0.78f, "X"},   // fast enough: the alternative whatever the roll
        {2, 0, 0.8f, "A"},    // not yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxShow * 1000 + c.percentRan + c.alwaysFrom);
        TearDown();
        SetUp();
        std::vector<ChunkTemplate> chunks = Letters("BCDEX");
        chunks.push_back(Chunk("A", {"X"}, c.percentRan));
        chunks.back().speedRanAlways = c.alwaysFrom;
        BuildScenes("maxShowTerrainFront " + std::to_string(c.maxShow) + "\nnormal A B C X D E\n", chunks);
        Terrain().ResetTerrain();
        EXPECT_EQ(Terrain().ActiveChunkCodes().front(), c.first);
        EXPECT_EQ(Terrain().RunIndex(), c.maxShow);  // advanced even when an alternative was laid
    }
}

TEST_F(TrackTest, StoredLayoutIsReplayedOneCodePerChunk) {
    std::vector<ChunkTemplate> chunks = Letters("BCDEFX");
    chunks.push_back(Chunk("A", {"X"}, 0));
    BuildScenes("maxShowTerrainFront 3\nnormal A B C X D E F\n", chunks);
    // "Q" is no alternative of B: the default is laid and the code still consumed.
    Modules::listCodeTerrain = "X;Q;A";
    Terrain().ResetTerrain();
    EXPECT_EQ(Terrain().ActiveChunkCodes(), (Codes{"X", "B", "C"}));
    EXPECT_EQ(Terrain().listCodeTerrain, "");
}

TEST_F(TrackTest, ResumePointIsCheckedAgainstTheScenes) {
    const struct {
        int scene;
        int run;
        int expectScene;
        const char* expectFirst;
    } cases[] = {
        {1, 2, 1, "G"},   // valid
        {9, 2, 0, "C"},   // unknown scene: first normal scene, run kept when inside it
        {2, 1, 0, "B"},   // the bonus scene is no resume scene
        {-1, 0, 0, "A"},  // negative scene
        {0, 99, 0, "A"},  // run past the scene's end
        {1, -3, 1, "E"},  // negative run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.run));
        TearDown();
        SetUp();
        BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nnormal A B C D\nnormal E F G H\nbonus X Y\n", Letters("ABCDEFGHXY"));
        Modules::indexTypeTerrain = c.scene;
        Modules::indexRunTerrain = c.run;
        Terrain().ResetTerrain();
        EXPECT_EQ(Terrain().indexScenesNow, c.expectScene);
        ASSERT_FALSE(Terrain().ActiveChunkCodes().empty());
        EXPECT_EQ(Terrain().ActiveChunkCodes().front(), c.expectFirst);
    }
}

TEST_F(TrackTest, NewSceneWithOneNormalSceneKeepsIt) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nnormal A B C\nbonus X Y\n", Letters("ABCXY"));
    Terrain().ResetTerrain();
    Terrain().SetNewScene(-1);  // would draw forever without the mend
    EXPECT_EQ(Terrain().indexScenesNow, 0);
    EXPECT_EQ(Terrain().listShowTerrain.size(), 2u);
}

TEST_F(TrackTest, NewSceneDrawsAnotherNormalSceneAndReturnsAfterBonus) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nnormal A B C\nnormal D E F\nbonus X Y Z\n",
                Letters("ABCDEFXYZ"));
    Terrain().ResetTerrain();
    for (int i = 0; i < 6; ++i) {
        const int before = Terrain().indexScenesNow;
        Terrain().SetNewScene(-1);
        EXPECT_NE(Terrain().indexScenesNow, before);
    }
    const int normal = Terrain().indexScenesNow;
    Terrain().SetBonusScene();
    EXPECT_EQ(Terrain().indexScenesNow, 2);
    EXPECT_EQ(Terrain().RunFront(), -1);
    EXPECT_EQ(Modules::speedGame, 0.0f);
    Terrain().SetNewScene(-1);
    EXPECT_EQ(Terrain().indexScenesNow, normal);
}

TEST_F(TrackTest, BonusBuildUpEndsForwardAtTheSavedSpeed) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 2\nnormal A B C\nbonus X Y Z\n", Letters("ABCXYZ"));
    Terrain().ResetTerrain();
    Modules::speedGame = 1.2f;
    Terrain().SetBonusScene();
    // Three back chunks: Z centred on the hero, then Y and X behind it.
    EXPECT_EQ(Terrain().ActiveChunkCodes(), (Codes{"Z", "Y", "X"}));
    EXPECT_FLOAT_EQ(Terrain().listShowTerrain[2]->LocalPosition().z, -80.0f);
    Terrain().AddNewTerrain(true);  // the run index went below 0
    EXPECT_EQ(Terrain().RunFront(), 1);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    EXPECT_EQ(Terrain().ActiveChunkCodes().front(), "X");
}

TEST_F(TrackTest, SpeedRampStepsAndStopsAtTheCap) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nstepSpeedMove 0.01\ntimeChangeSpeed 1\nnormal A B C\n", Letters("ABC"));
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.485f;
    Terrain().ResetTerrain();
    Frames(63);  // 1.05 s
    EXPECT_NEAR(Modules::speedGame, 1.495f, 1e-5);
    Frames(60);
    EXPECT_NEAR(Modules::speedGame, 1.505f, 1e-5);  // passes the cap by less than a step
    Frames(60);
    EXPECT_FLOAT_EQ(Modules::speedGame, Modules::maxSpeedGame);
    EXPECT_FALSE(Terrain().IsInvoking("UpdateSpeedMap"));
}

// The high-score chase: passing a friend flies off the panel's name and puts
// the next friend on the panel with the blank picture; passing the last one
// (or the best score, without friends) flies off once more and hides it.
TEST_F(TrackTest, PassingAChasedScoreFliesItsAvatarAndMovesOnToTheNext) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nnormal A B C\n", Letters("ABC"));
    ui::Ui ui;
    ui::Widget& panelWidget = ui.Root().Add<ui::Image>("PanelHighScoreNow");
    panelWidget.Add<ui::Image>("Avatar");
    panelWidget.Add<ui::Text>("TextHighScore");
    GameObject& panel = MirrorWidgets(*world_, panelWidget, nullptr);
    Modules::panelHighScoreNow = panel.Ref();
    auto* avatar = ChildWidget<ui::Image>(&panel, "Avatar");
    auto* name = ChildWidget<ui::Text>(&panel, "TextHighScore");
    ScenePorts& ports = OpenScenePorts(*world_);
    std::vector<std::string> flown;
    ports.createEffectAvatar = [&flown](const std::string& label) { flown.push_back(label); };
    ports.localised = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.0f;
    Modules::iconAvatarNull = "blank";
    Terrain().ResetTerrain();

    Modules::fbHighScore = {900.0f, 700.0f};
    Modules::fbNameEnemy = {"Zed", "Amy"};
    Modules::fbAvatarEnemy = {"Null", "Null"};
    Modules::totalScoreNow = 700.0f;
    name->content = "AMY";
    avatar->sprite = "amyPicture";
    Modules::scorePlayer = 650.0f;
    Frames(2);
    EXPECT_TRUE(flown.empty()) << "nothing passed yet";
    Modules::scorePlayer = 750.0f;
    Frames(1);
    EXPECT_EQ(flown, (std::vector<std::string>{"AMY"}));
    EXPECT_EQ(name->content, "ZED");
    EXPECT_EQ(avatar->sprite, "blank");
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 900.0f);
    EXPECT_TRUE(panel.ActiveSelf());
    Frames(15);  // effects come at most every 0.2 s
    Modules::scorePlayer = 950.0f;
    Frames(20);
    EXPECT_EQ(flown, (std::vector<std::string>{"AMY", "ZED"}));
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(Modules::fbHighScore.empty() && Modules::fbNameEnemy.empty() && Modules::fbAvatarEnemy.empty());

    flown.clear();
    panel.SetActive(true);
    Modules::totalScoreNow = 1000.0f;
    Modules::scorePlayer = 1001.0f;
    Frames(20);
    EXPECT_EQ(flown, (std::vector<std::string>{"<playHighScore>"})) << "the best score's own text, localised";
    EXPECT_FALSE(panel.ActiveSelf());
    world_->DestroyImmediate(&panel);  // before the interface it mirrors goes
}

TEST_F(TrackTest, SpeedRampWaitsOutsidePlay) {
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\ntimeChangeSpeed 1\nnormal A B C\n", Letters("ABC"));
    Modules::statusGame = StatusGame::menu;
    Terrain().ResetTerrain();
    Frames(200);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_TRUE(Terrain().IsInvoking("UpdateSpeedMap"));
}

TEST_F(TrackTest, ResumePointSearchesBackForAMenuChunk) {
    std::vector<ChunkTemplate> chunks = Letters("ABD");
    chunks.push_back(Chunk("C", {}, 0, false));
    BuildScenes("maxShowTerrainFront 2\nmaxShowTerrainBack 1\nnormal A B C D\nbonus A B\n", chunks);
    Modules::indexRunTerrain = 2;  // C, which cannot start the menu, is rearmost
    Terrain().ResetTerrain();
    TrackResumePoint point = Terrain().GetPointRunTerrain();
    EXPECT_EQ(point.runIndex, 1.0f);  // B
    EXPECT_EQ(point.pendingCodes, "");
    Terrain().SetBonusScene();
    point = Terrain().GetPointRunTerrain();
    EXPECT_EQ(point.sceneIndex, 0.0f);
    EXPECT_EQ(point.runIndex, 0.0f);
}

TEST(ScoreText, PadsToSevenDigits) {
    const struct {
        float score;
        const char* text;
    } cases[] = {{0.0f, "0000000"}, {123.0f, "0000123"}, {2.5f, "0000002"}, {3.5f, "0000004"},
                 {9999999.0f, "9999999"}, {12345678.0f, "12345678"}};
    for (const auto& c : cases) EXPECT_EQ(ScoreText(c.score), c.text) << c.score;
}

TEST_F(TrackTest, PoolWithNothingToBuildIsComplete) {
    GameObject& o = world_->Create("EmptyPool");
    auto& pool = o.AddBehaviour<CreatePoolTerrains>();
    EXPECT_EQ(pool.GetPercent(), 1.0f);
    pool.CallStart();
    EXPECT_EQ(pool.GetPercent(), 1.0f);
}

TEST_F(TrackTest, TenMinutesOfStreamingKeepTheObjectCountFlat) {
    const TrackContent content = LoadTrackContent(TrackContentDir());
    std::size_t codes = 0;
    for (const auto& scene : content.scenes) codes += scene.size();
    Build(content);
    Modules::statusGame = StatusGame::play;
    Terrain().ResetTerrain();
    Frames(600);
    const std::size_t objects = world_->ObjectCount();
    const float scoreAt10s = Modules::scorePlayer;
    Frames(60 * 590);
    EXPECT_EQ(world_->ObjectCount(), objects);
    EXPECT_EQ(Terrain().listShowTerrain.size(), std::size_t(Terrain().maxShowTerrainFront));
    std::size_t pooled = 0;
    for (const auto& scene : parts_.pool->ListUseTerrain()) pooled += scene.size();
    EXPECT_EQ(pooled, codes);  // one chunk per code, none made while running
    // The ramp reached its cap within the five minutes it is tuned for.
    EXPECT_FLOAT_EQ(Modules::speedGame, Modules::maxSpeedGame);
    EXPECT_GT(Modules::scorePlayer, scoreAt10s);
    EXPECT_EQ(Terrain().scoreText, ScoreText(Modules::scorePlayer));
}

}  // namespace
}  // namespace lw::test
