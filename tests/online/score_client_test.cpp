// The client's routines on a scripted HTTP client: what is sent and with which
// time limit, when nothing is sent, and how late or odd answers are handled.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/http/fake_http_client.h"
#include "engine/http/form_encoding.h"
#include "game/core/modules.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

class ScoreClientTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { ResetModules(); }

    ScoreClient& Client(DeviceIdentity device = {"DEV0000001", ""}) {
        ScoreClient& client = world.Create("ScoreClient").AddBehaviour<ScoreClient>(http, std::move(device));
        Frames(1);
        return client;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            http.Poll();
            world.Step(1.0 / 60.0);
        }
    }

    World world;
    FakeHttpClient http;
};

TEST_F(ScoreClientTest, TheNullDeviceSendsNothingAndCountsAsAcknowledged) {
    std::optional<bool> acknowledged;
    Client({"Null", ""}).PostScore([&](bool ok) { acknowledged = ok; });
    EXPECT_EQ(acknowledged, true);
    EXPECT_TRUE(http.SentRequests().empty());
}

TEST_F(ScoreClientTest, PostsWaitForEverWhileListsAndAvatarsHaveATimeLimit) {
    ScoreClient& client = Client();
    client.PostScore([](bool) {});
    client.GetList(ScoreList::world, [](auto) {});
    client.LoadAvatar("http://a.example/p.png", [](Image) {});
    ASSERT_EQ(http.SentRequests().size(), 3u);
    EXPECT_EQ(http.SentRequests()[0].url, Modules::linkPost);
    EXPECT_EQ(http.SentRequests()[0].timeoutSeconds, 0.0);
    EXPECT_EQ(http.SentRequests()[1].url, Modules::linkGet);
    EXPECT_EQ(http.SentRequests()[1].body, "table=useTravona&limit=30");
    EXPECT_EQ(http.SentRequests()[1].timeoutSeconds, ScoreClient::kListTimeoutSeconds);
    EXPECT_EQ(http.SentRequests()[2].method, "GET");
    EXPECT_EQ(http.SentRequests()[2].timeoutSeconds, ScoreClient::kAvatarTimeoutSeconds);
    EXPECT_EQ(http.SentRequests()[2].maxBytes, 1024u * 1024u);
}

TEST_F(ScoreClientTest, ASlowAnswerIsStillHandledAndOnlyExactDoneAcknowledges) {
    ScoreClient& client = Client();
    std::vector<bool> answers;
    Modules::winNow = 3;
    client.PostScore([&](bool ok) { answers.push_back(ok); });
    client.PostScore([&](bool ok) { answers.push_back(ok); });
    Frames(15 * 60);  // fifteen seconds: past the Part's poll budget
    EXPECT_TRUE(answers.empty());
    http.Respond(0, 200, "Done\n");
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Modules::winNow, 3);
    Modules::winNow = 4;  // a race ended while the second post was on its way
    http.Respond(1, 200, "Done");
    Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Modules::winNow, 1) << "only what the post reported is taken off";
}

TEST_F(ScoreClientTest, FailedListsGiveNoListAndAvatarsArriveCropped) {
    ScoreClient& client = Client();
    std::vector<std::optional<std::vector<protocol::ScoreEntry>>> lists;
    client.GetList(ScoreList::country, [&](auto rows) { lists.push_back(std::move(rows)); });
    client.GetList(ScoreList::multiplayer, [&](auto rows) { lists.push_back(std::move(rows)); });
    EXPECT_EQ(http.SentRequests()[0].body, "table=useTravona&limit=30&country=Null") << "no stored country";
    http.Fail(0, "timed out");
    http.Respond(1, 500, "a;Null;1");
    Frames(2);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], std::nullopt);
    EXPECT_EQ(lists[1], std::nullopt) << "an HTTP error is no list, whatever its body";

    std::vector<Image> pictures;
    client.LoadAvatar("Null", [&](Image p) { pictures.push_back(std::move(p)); });
    client.LoadAvatar("file:///etc/passwd", [&](Image p) { pictures.push_back(std::move(p)); });
    ASSERT_EQ(http.SentRequests().size(), 2u) << "only http(s) avatars are fetched";
    client.LoadAvatar("http://a.example/a.jpg", [&](Image p) { pictures.push_back(std::move(p)); });
    client.LoadAvatar("http://a.example/b.jpg", [&](Image p) { pictures.push_back(std::move(p)); });
    Image tall{64, 256, std::vector<std::uint8_t>(64 * 256 * 4, 200)};
    http.RespondBytes(2, 200, EncodeJpeg(tall));
    http.RespondBytes(3, 200, {1, 2, 3});
    Frames(2);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].width, 64);
    EXPECT_EQ(pictures[0].height, 128);
}

}  // namespace
}  // namespace lw
