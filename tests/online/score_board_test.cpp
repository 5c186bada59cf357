// Building a leaderboard from rows: one avatar fetch per http row, pictures
// landing in their row's slot, and late pictures of a replaced list ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/http/fake_http_client.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/online/score_board.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

// Builds a leaderboard from rows over a fake HTTP client and checks which avatars are fetched,
// where the pictures land and how broken templates are reported. SetUp lays out the page and gives
// the board its templates and its places in that page. ShowScoreList then sends the fetches, a
// test answers them by request index in the order it likes, and further frames hand over the
// decoded pictures.
std::string Ui() {
    const char* source = std::getenv("LANEWAY_SOURCE_DIR");
    return std::string(source ? source : ".") + "/content/ui";
}

class ScoreBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        GameObject& page = InstantiateLayout(world, Ui() + "/page_achievement.json", ui.Root(), nullptr);
        client = &world.Create("ScoreClient").AddBehaviour<ScoreClient>(http, DeviceIdentity{"DEV0000001", ""});
        board.keeper = page.Ref();
        board.name = "world";
        board.listTemplate = Ui() + "/score_list.json";
        board.rowTemplate = Ui() + "/score_row.json";
        board.parent = Modules::GetChildObject(&page, "ParentListWorld")->Ref();
        board.loading = Modules::GetChildObject(&page, "PanelLoadingB")->Ref();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            world.Step(1.0 / 60.0);
        }
    }
    // Frames until the avatars that arrived are decoded and handed over.
    void FramesUntilDecoded() {
        // Polls the answer in first; before that there may be nothing decoding yet, and the loop
        // would end at once.
        Frames(1);
        for (int frame = 0; frame < 5000 && client->DecodingAvatars(); ++frame) {
            Frames(1);
            // Decoding needs real time, not game time, so each pass sleeps a little; the frame
            // limit keeps a stuck decode from hanging the test.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(client->DecodingAvatars());
    }
    std::vector<std::uint8_t> Picture() const {
        // Four bytes per pixel: 256 x 64 x 4 = 65536, all of them 128.
        return EncodeJpeg(Image{256, 64, std::vector<std::uint8_t>(256 * 64 * 4, 128)});
    }

    // The widgets and the client outlive the objects that point at them.
    ui::Ui ui;
    FakeHttpClient http;
    World world;
    Leaderboard board;
    ScoreClient* client = nullptr;
};

TEST_F(ScoreBoardTest, AvatarsFillTheirOwnSlotsOfTheCurrentList) {
    const std::vector<protocol::ScoreEntry> rows = {{"a", "http://img.example/a.png", "9", 0},
                                          {"b", "Null", "8", 2},
                                          {"c\x07[b]x", "https://img.example/c.png", "7", 3}};
    ShowScoreList(board, rows, true);
    EXPECT_EQ(board.shownNames, (std::vector<std::string>{"a", "b", "c[b]x"})) << "controls dropped, markup literal";
    ASSERT_EQ(http.SentRequests().size(), 2u) << "no fetch for Null";
    EXPECT_EQ(board.pictures, (PictureList{"", "", ""}));
    EXPECT_FALSE(board.loading->ActiveSelf());
    // Row b sent nothing, so request 1 belongs to row c. Its picture must land in the third slot,
    // although it is the second request and the first answered.
    http.RespondBytes(1, 200, Picture());
    FramesUntilDecoded();
    EXPECT_EQ(board.pictures, (PictureList{"", "", "avatar.world.3"}));

    ShowScoreList(board, {{"d", "Null", "1", 0}}, true);  // a newer answer replaces the list
    // Request 0 was for row a of the replaced list. The new list also has a slot 0, so matching by
    // slot alone would give a's picture to d.
    http.RespondBytes(0, 200, Picture());
    FramesUntilDecoded();
    EXPECT_EQ(board.pictures, PictureList{""}) << "a late picture of the old list is dropped";
    GameObject* content = Modules::GetChildObject(board.built.Get(), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->ChildCount(), 1u);
}

TEST_F(ScoreBoardTest, NoAvatarFetchesWhenThePageIsNotShown) {
    // False for a page that is not shown: the row is still built, but its avatar is not requested.
    ShowScoreList(board, {{"a", "http://img.example/a.png", "9", 0}}, false);
    EXPECT_TRUE(http.SentRequests().empty());
    EXPECT_EQ(board.shownNames.size(), 1u);
}

TEST_F(ScoreBoardTest, ABrokenTemplateIsAnErrorAtOnceNotAnEmptyList) {
    // The intact templates must pass first, so that the failures below can only come from the row
    // file.
    CheckLeaderboardTemplates(board);
    const std::string broken = ::testing::TempDir() + "score_row_broken.json";
    // The value after "name" is missing on the second line, which is why the message must begin
    // with the path and ":2:".
    std::ofstream(broken) << "{\"kind\": \"Button\",\n \"name\": }";
    board.rowTemplate = broken;
    try {
        CheckLeaderboardTemplates(board);
        ADD_FAILURE() << "a broken row file passed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(broken + ":2: not valid JSON", 0), 0u) << e.what();
    }
    board.rowTemplate = ::testing::TempDir() + "no_such_row.json";
    EXPECT_THROW(CheckLeaderboardTemplates(board), ContentError);
}

}  // namespace
}  // namespace lw
