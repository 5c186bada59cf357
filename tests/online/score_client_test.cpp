// The client's routines on a scripted HTTP client: what is sent and with which
// time limit, when nothing is sent, and how late or odd answers are handled.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/http/fake_http_client.h"
#include "engine/http/form_encoding.h"
#include "game/core/modules.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

// Every test starts with its own World and its own scripted HTTP client. The modules are reset
// before and after because counters such as Modules::winNow belong to the whole process and would
// leak into the next test. Requests pile up in http in the order they were sent, the test answers
// them by index, and Frames then lets the client see those answers.
class ScoreClientTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { ResetModules(); }

    // One frame runs before the client is handed out, so that tests talk to it after its first
    // step. The world holds the behaviour, and the reference is of use only while this fixture
    // lives.
    ScoreClient& Client(DeviceIdentity device = {"DEV0000001", ""}) {
        ScoreClient& client = world.Create("ScoreClient").AddBehaviour<ScoreClient>(http, std::move(device));
        Frames(1);
        return client;
    }
    // Sixty frames make one second of game time, however fast the test runs. Poll comes before
    // Step, so an answer scripted beforehand is handled ahead of the step of that same frame.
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
    // An optional tells a callback that never ran from one that reported false. No frame runs
    // after PostScore here, so the answer has to come from within the call itself.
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
    // Zero means no time limit: giving up on a post would leave open whether the service had
    // applied it.
    EXPECT_EQ(http.SentRequests()[0].timeoutSeconds, 0.0);
    EXPECT_EQ(http.SentRequests()[1].url, Modules::linkGet);
    EXPECT_EQ(http.SentRequests()[1].body, "table=useTravona&limit=30");
    EXPECT_EQ(http.SentRequests()[1].timeoutSeconds, ScoreClient::kListTimeoutSeconds);
    EXPECT_EQ(http.SentRequests()[2].method, "GET");
    EXPECT_EQ(http.SentRequests()[2].timeoutSeconds, ScoreClient::kAvatarTimeoutSeconds);
    EXPECT_EQ(http.SentRequests()[2].maxBytes, 1024u * 1024u);
}

// Takes everything from behind "postKey=", eight characters, to the end of the body. It therefore
// relies on the key being the last field, and the check for 32 characters would also notice a
// field added after it. A body without a key gives an empty string.
std::string KeyOf(const std::string& body) {
    const std::size_t at = body.find("postKey=");
    return at == std::string::npos ? "" : body.substr(at + 8);
}

// A post whose answer never came may have been applied: it goes out again,
// unchanged with its key, after each failure, until it is acknowledged.
TEST_F(ScoreClientTest, AnUnacknowledgedPostIsSentAgainWithItsKeyUntilDone) {
    ScoreClient& client = Client();
    std::vector<bool> answers;
    Modules::winNow = 3;
    client.PostScore([&](bool ok) { answers.push_back(ok); });
    Frames(15 * 60);  // fifteen seconds: past the Part's poll budget, still waiting
    ASSERT_EQ(http.SentRequests().size(), 1u);
    const std::string first = http.SentRequests()[0].body;
    EXPECT_EQ(KeyOf(first).size(), 32u) << first;

    const struct {
        const char* what;
        long status;  // 0: the transfer failed
        const char* body;
        // The wait doubles with each failure: 2, 4, 8, then 16 seconds.
        int secondsToNext;
    } failures[] = {
        {"Done with a line feed", 200, "Done\n", 2},
        {"silence past the stall time", 0, "", 4},
        {"a server error", 500, "Error", 8},
        {"a redirect loop", 0, "", 16},
    };
    // Row i answers request i, which is the first post for i = 0 and otherwise the repeat caused
    // by the row before.
    for (std::size_t i = 0; i < std::size(failures); ++i) {
        if (failures[i].status == 0) {
            http.Fail(i, failures[i].what);
        } else {
            http.Respond(i, failures[i].status, failures[i].body);
        }
        // The wait runs from the failure and is checked to within ten frames on either side. For 2
        // seconds nothing may go out by frame 110, and the repeat must be there by frame 130.
        Frames(failures[i].secondsToNext * 60 - 10);
        EXPECT_EQ(http.SentRequests().size(), i + 1) << "too early after " << failures[i].what;
        Frames(20);
        ASSERT_EQ(http.SentRequests().size(), i + 2) << "not sent again after " << failures[i].what;
        EXPECT_EQ(http.SentRequests()[i + 1].body, first) << "the same post, the same key";
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Modules::winNow, 3) << "nothing acknowledged yet";

    // The post was built with three wins, so its acknowledgement takes off three and leaves 4 - 3
    // = 1. Setting the counter to zero instead would lose the race that ended in between.
    Modules::winNow = 4;  // a race ended while the post was on its way
    // Index 4 is the fifth request: the first post and its four repeats.
    http.Respond(4, 200, "Done");
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Modules::winNow, 1) << "only what the post reported is taken off";
    Frames(120 * 60);
    EXPECT_EQ(http.SentRequests().size(), 5u) << "an acknowledged post is never sent again";
}

TEST_F(ScoreClientTest, ARefusalIsFinalAndAPostAskedForMeanwhileFollows) {
    ScoreClient& client = Client();
    std::vector<std::string> answers;
    Modules::winNow = 2;
    client.PostScore([&](bool ok) { answers.push_back(ok ? "first done" : "first refused"); });
    // The second call sends nothing yet. Its post is built once the first has its final answer, so
    // it carries the counters as they stand then.
    client.PostScore([&](bool ok) { answers.push_back(ok ? "second done" : "second refused"); });
    ASSERT_EQ(http.SentRequests().size(), 1u) << "one post on its way at a time";
    // A 403 ends the post at once, whereas the 500 in the test above led to a repeat.
    http.Respond(0, 403, "Refused");
    Frames(2);
    EXPECT_EQ(answers, std::vector<std::string>{"first refused"});
    EXPECT_EQ(Modules::winNow, 2) << "a refused post keeps the counters";
    ASSERT_EQ(http.SentRequests().size(), 2u);
    EXPECT_NE(KeyOf(http.SentRequests()[1].body), KeyOf(http.SentRequests()[0].body)) << "a new post, a new key";
    EXPECT_NE(http.SentRequests()[1].body.find("win=2"), std::string::npos);
    http.Respond(1, 200, "Done");
    Frames(120 * 60);
    EXPECT_EQ(answers, (std::vector<std::string>{"first refused", "second done"}));
    EXPECT_EQ(http.SentRequests().size(), 2u) << "the refused post was not sent again";
    EXPECT_EQ(Modules::winNow, 0);
}

TEST_F(ScoreClientTest, FailedListsGiveNoListAndAvatarsArriveCropped) {
    ScoreClient& client = Client();
    // The vector counts the callbacks, and the optional inside keeps "no list" apart from a list
    // without rows.
    std::vector<std::optional<std::vector<protocol::ScoreEntry>>> lists;
    client.GetList(ScoreList::country, [&](auto rows) { lists.push_back(std::move(rows)); });
    client.GetList(ScoreList::multiplayer, [&](auto rows) { lists.push_back(std::move(rows)); });
    EXPECT_EQ(http.SentRequests()[0].body, "table=useTravona&limit=30&country=Null") << "no stored country";
    http.Fail(0, "timed out");
    // The body is a well-formed row that the parser would accept, so the client has to look at the
    // status first.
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
    // Four bytes per pixel, and four times as high as wide, so that the crop has something to cut.
    Image tall{64, 256, std::vector<std::uint8_t>(64 * 256 * 4, 200)};
    http.RespondBytes(2, 200, EncodeJpeg(tall));
    http.RespondBytes(3, 200, {1, 2, 3});
    // Decoded on the worker, handed over in a later frame.
    Frames(1);
    // Decoding runs in real time on another thread, so each simulated frame also sleeps for a
    // millisecond. The limit of 5000 rounds turns a stuck worker into a failed test instead of an
    // endless one.
    for (int frame = 0; frame < 5000 && client.DecodingAvatars(); ++frame) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Four avatars were asked for and one callback ran: refused addresses and undecodable bytes
    // are passed over in silence, unlike failed lists, which do call back.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].width, 64);
    EXPECT_EQ(pictures[0].height, 128);
}

}  // namespace
}  // namespace lw
