// The service end to end over loopback HTTP, on both backends: the wire
// format, refusals that change nothing, the secret binding, the limits that
// protect other clients, and batched concurrent posts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/score/http_server.h"
#include "server/score/score_service.h"
#include "tests/score/backends.h"
#include "tests/score/http_client.h"
#include "tests/score/loopback_http.h"
#include "tests/score/raw_client.h"

namespace lw::score::testing {
namespace {

// These tests drive a ScoreService behind an HttpServer over loopback sockets, on the store that
// BackendTest provides, once per backend. PostFields builds a valid form, With changes or adds one
// field, and Send posts it to a script and returns status and body. What a post really did is
// judged by reading a ranking back, mostly through World, since an answer of Done alone does not
// show what was stored. The service gets its day from a lambda that returns kToday, which keeps
// the offer records exact.
constexpr std::int64_t kToday = 20000;

// One mission and one challenge leave a single candidate for each, so the offers test can expect
// exact text: the mission comes back as 2;10;0;500. RUN uses letters found in challengeLetters,
// and kind 2 lies below missionKinds 3.
const char* kOffers = R"({"missionKinds": 3, "challengeLetters": "ABCNRU",
    "missions": [{"kind": 2, "count": 10, "rewardKind": 0, "reward": 500}],
    "challenges": [{"word": "RUN", "rewardKind": 1, "min": 4, "max": 9}]})";

// A post the service accepts as it stands. The name is derived from the id so that a list row
// tells which player it belongs to; the lists return names, not ids.
Fields PostFields(const std::string& id, int score, const std::string& country = "VN") {
    return {{"table", "useTravona"}, {"idUser", id}, {"name", "name-" + id}, {"avatar", "Null"},
            {"score", std::to_string(score)}, {"country", country}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}};
}

// Builds a post for the store itself, past the HTTP layer and its checks. Counters, secret hash
// and key keep the defaults of ScorePost.
ScorePost Direct(std::string id, std::string name, std::uint32_t score) {
    ScorePost post;
    post.idUser = std::move(id);
    post.name = std::move(name);
    post.avatar = "Null";
    post.country = "VN";
    post.score = score;
    return post;
}

// Works on its own copy, so one base form can serve several cases. A name that is present is
// overwritten in place; one that PostFields leaves out, such as secret or postKey, is appended. It
// therefore cannot produce the same field twice.
Fields With(Fields fields, const std::string& name, const std::string& value) {
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return fields;
        }
    }
    fields.emplace_back(name, value);
    return fields;
}

class ScoreServerTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The base may skip or fail the test before there is a store to use, and Start
        // dereferences store.
        if (IsSkipped() || HasFatalFailure()) return;
        Start(Settings());
    }

    // One second is short enough for the stalled connections test to see the server hang up, yet
    // ample for a loopback request. Tests that need other limits change a copy and call Start
    // again.
    static HttpSettings Settings() {
        HttpSettings http = LoopbackHttp(4);
        http.timeoutSeconds = 1;
        return http;
    }

    // Can be called again in a test to swap the settings. The server goes first because it was
    // built on the service. The store stays, so anything already posted survives the restart.
    void Start(const HttpSettings& http) {
        server.reset();
        service.reset();
        ServiceSettings settings;
        settings.base = "/score/";
        // The refused score 9000000 still fits in 32 bits, so it is this ceiling that rejects it
        // and not the number parser.
        settings.limits.maxScore = 1'000'000;
        service = std::make_unique<ScoreService>(*store, Offers::Parse(kOffers), settings, [] { return kToday; });
        server = std::make_unique<HttpServer>(*service, http);
    }

    // The port is read from the current server at each call, so the helpers keep working after
    // Start has replaced it.
    std::string Url(const std::string& script) const {
        return "http://127.0.0.1:" + std::to_string(server->Port()) + "/score/" + script;
    }
    HttpAnswer Send(const std::string& script, const Fields& fields) const { return PostForm(Url(script), fields); }
    std::string World(int limit = 30) const {
        return Send("GetScoreKQ.php", {{"table", "useTravona"}, {"limit", std::to_string(limit)}}).body;
    }

    // Declared before the server so that it is destroyed after it, the same order Start uses.
    std::unique_ptr<ScoreService> service;
    std::unique_ptr<HttpServer> server;
};

TEST_P(ScoreServerTest, PostsAreAcknowledgedAndListsComeBackRankedAndCapped) {
    EXPECT_EQ(World(), "null") << "no players yet";
    // Gives ids p10 to p44 with scores 0 to 3400. Two digits throughout make text order equal
    // number order, which matters where ties are broken by id.
    for (int i = 0; i < 35; ++i) {
        Fields fields = PostFields("p" + std::to_string(10 + i), i * 100, i < 5 ? "CN" : "VN");
        fields = With(fields, "win", std::to_string(i % 4));
        const HttpAnswer answer = Send("PostScoreKQ.php", fields);
        ASSERT_EQ(answer.status, 200);
        ASSERT_EQ(answer.body, "Done") << "exactly Done, no line feed";
    }
    const std::string world = World();
    // 30 rows joined by line feeds hold 29 of them; a count of 30 would mean a trailing one, and
    // 34 a list that ignored the limit.
    EXPECT_EQ(std::count(world.begin(), world.end(), '\n'), 29) << "30 rows, no trailing line feed:\n" << world;
    EXPECT_TRUE(world.starts_with("name-p44;Null;3400\nname-p43;Null;3300\n")) << world;
    EXPECT_EQ(World(2), "name-p44;Null;3400\nname-p43;Null;3300");
    EXPECT_EQ(World(0), "name-p44;Null;3400") << "limit clamps to 1";

    const auto country = [&](const std::string& code) {
        return Send("GetScoreCountryKQ.php", {{"table", "useTravona"}, {"limit", "30"}, {"country", code}}).body;
    };
    // The five CN players are exactly the five lowest of the 35, so none is among the best 30 of
    // the world. The country must be filtered before the limit is applied, or this list would be
    // empty. A score of 0 still earns a row.
    EXPECT_EQ(country("CN"), "name-p14;Null;400\nname-p13;Null;300\nname-p12;Null;200\nname-p11;Null;100\nname-p10;Null;0");
    EXPECT_EQ(country("FR"), "null");
    EXPECT_EQ(country("Null"), "null");

    const std::string wins = Send("GetDataMultiplayerKQ.php", {{"table", "useTravona"}, {"limit", "3"}}).body;
    // Wins are i % 4, so p13, p17 and p21 are the first to have 3. They come in id order although
    // p21 has the higher score, so score plays no part in this tie.
    EXPECT_EQ(wins, "name-p13;Null;3\nname-p17;Null;3\nname-p21;Null;3");
}

TEST_P(ScoreServerTest, RefusedRequestsAreNotDoneAndChangeNothing) {
    ASSERT_EQ(Send("PostScoreKQ.php", PostFields("keep", 700)).body, "Done");
    const std::string before = World();
    // The entries for keep carry 900, above the stored 700, so one that slipped through would
    // alter the list compared at the end. The last entry leaves out required fields instead of
    // spoiling one.
    const Fields bad[] = {
        With(PostFields("keep", 900), "table", "useTravonaX"),
        With(PostFields("keep", 900), "score", "9000000"),      // above the ceiling
        With(PostFields("keep", 900), "score", "12.5"),
        With(PostFields("keep", 900), "win", "101"),
        With(PostFields("keep", 900), "lose", "-1"),
        With(PostFields("keep", 900), "country", "vn"),
        With(PostFields("keep", 900), "avatar", "javascript:alert(1)"),
        With(PostFields("keep", 900), "secret", "short"),
        With(PostFields("", 900), "name", "x"),
        {{"table", "useTravona"}, {"idUser", "keep"}, {"score", "900"}},
    };
    for (const Fields& fields : bad) {
        const HttpAnswer answer = Send("PostScoreKQ.php", fields);
        EXPECT_EQ(answer.status, 400) << EncodeForm(fields);
        EXPECT_NE(answer.body, "Done") << EncodeForm(fields);
    }
    // With overwrites an existing field, so the duplicate is appended to the encoded body. Both
    // copies say 900: the repetition itself is refused, not a conflict between values.
    EXPECT_EQ(PostBody(Url("PostScoreKQ.php"), EncodeForm(PostFields("keep", 900)) + "&score=900").status, 400)
        << "a field given twice";
    EXPECT_EQ(World(), before);
}

TEST_P(ScoreServerTest, APostSentAgainWithItsKeyIsDoneAndCountsOnce) {
    // Three sends of 2 wins must leave 2, not 6. The repeats still answer Done, so a client that
    // lost the first answer can stop retrying.
    const Fields post = With(With(PostFields("again", 300), "win", "2"), "postKey", "9f86d081884c7d659a2feaa0c55ad015");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Send("PostScoreKQ.php", post).body, "Done") << "attempt " << i;
    EXPECT_EQ(Send("GetDataMultiplayerKQ.php", {{"table", "useTravona"}, {"limit", "30"}}).body, "name-again;Null;2");
    EXPECT_EQ(Send("PostScoreKQ.php", With(post, "postKey", "bad key")).status, 400);
}

TEST_P(ScoreServerTest, InjectionInEveryFieldChangesNothing) {
    ASSERT_EQ(Send("PostScoreKQ.php", PostFields("victim", 500)).body, "Done");
    const std::string injections[] = {
        "'; DROP TABLE players; --", "victim' OR '1'='1", "1; UPDATE players SET score=999999", "0 OR 1=1",
        "\"); DELETE FROM players; --", "NULL", "%27%3B--",
    };
    const char* postFields[] = {"table", "idUser", "name", "avatar", "score", "country", "win", "lose", "fail", "secret"};
    int attacker = 0;
    for (const std::string& attack : injections) {
        for (const char* field : postFields) {
            // A fresh id per post keeps the cases apart: an id bound by an earlier secret would
            // answer 403 and hide the 400 expected here.
            const Fields fields = With(PostFields("attacker" + std::to_string(++attacker), 1), field, attack);
            const HttpAnswer answer = Send("PostScoreKQ.php", fields);
            // Free text fields may be stored, as plain text; the rest is refused.
            const bool stored = answer.body == "Done";
            // A stored post must have carried the text in one of three free text fields, and one
            // that was not stored must answer exactly 400, so a 403 or a server error fails too.
            // Free text may also be refused, for instance a secret that is too short.
            EXPECT_TRUE(stored ? (std::string(field) == "idUser" || std::string(field) == "name" ||
                                  std::string(field) == "secret")
                               : answer.status == 400)
                << field << " = " << attack << " answered " << answer.status << " " << answer.body;
        }
        // A limit such as 0 OR 1=1 must be refused as a whole. Clamping, as with a plain 0, is for
        // real numbers and must not accept the leading digit of other text.
        for (const char* field : {"table", "limit", "country"}) {
            Fields query = {{"table", "useTravona"}, {"limit", "30"}, {"country", "VN"}};
            EXPECT_EQ(Send("GetScoreCountryKQ.php", With(query, field, attack)).status, 400) << field << " = " << attack;
        }
    }
    // At most 7 texts in 3 storable fields add 21 players, so with the victim all of them fit in
    // the 30 rows and nothing is hidden by the limit.
    const std::string world = World();
    EXPECT_NE(world.find("name-victim;Null;500"), std::string::npos) << world;
    EXPECT_EQ(world.find("999999"), std::string::npos) << world;
    // The semicolon separates the columns of a row, so it is taken out of names. Quotes and dashes
    // stay, as they mean nothing in the list format.
    EXPECT_NE(world.find("' DROP TABLE players --"), std::string::npos) << "a name keeps all but its \";\"\n" << world;
    EXPECT_EQ(Send("PostScoreKQ.php", PostFields("after", 1)).body, "Done") << "the table still exists";
}

TEST_P(ScoreServerTest, TheFirstSecretBindsTheId) {
    const std::string mine(48, 'a');
    const std::string theirs(48, 'b');
    ASSERT_EQ(Send("PostScoreKQ.php", With(PostFields("dev", 100), "secret", mine)).body, "Done");
    // The score 99999 is below maxScore and would beat 100, so only the binding stands in its way.
    // The status 403 sets this apart from the 400 of a malformed post.
    const HttpAnswer other = Send("PostScoreKQ.php", With(PostFields("dev", 99999), "secret", theirs));
    EXPECT_EQ(other.status, 403);
    EXPECT_NE(other.body, "Done");
    EXPECT_NE(Send("PostScoreKQ.php", PostFields("dev", 99999)).body, "Done") << "no secret for a bound id";
    EXPECT_EQ(Send("PostScoreKQ.php", With(PostFields("dev", 200), "secret", mine)).body, "Done");
    EXPECT_EQ(Send("PostScoreKQ.php", PostFields("handmade", 50)).body, "Done") << "ids without a secret still post";
    EXPECT_EQ(World(), "name-dev;Null;200\nname-handmade;Null;50");
}

TEST_P(ScoreServerTest, OversizedAndSlowRequestsAreCutOffWhileOthersAreServed) {
    RawClient slowHeaders(server->Port());
    RawClient slowBody(server->Port());
    ASSERT_TRUE(slowHeaders.Connected() && slowBody.Connected());
    // The headers lack the blank line that ends them, and the other client announces 100 body
    // bytes but sends 9. Both requests stay incomplete and hold their connections during the calls
    // that follow.
    slowHeaders.Send("POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\n");
    slowBody.Send("POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\ntable=use");

    EXPECT_EQ(Send("PostScoreKQ.php", PostFields("busy", 10)).body, "Done") << "served while others stall";
    // Had this post been applied, its score of 20 would rank above busy in the list checked at the
    // end.
    const HttpAnswer big = PostBody(Url("PostScoreKQ.php"), EncodeForm(PostFields("big", 20)) + "&pad=" + std::string(17000, 'x'));
    EXPECT_EQ(big.status, 413);

    RawClient chunked(server->Port());
    chunked.Send("POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Chunked encoding announces no total length, so the limit has to be applied while data
    // arrives. These 20 chunks make 20480 bytes, and the closing zero chunk is not sent, so the
    // request has no regular end.
    for (int i = 0; i < 20; ++i) chunked.Send("400\r\n" + std::string(0x400, 'x') + "\r\n");
    EXPECT_TRUE(chunked.ClosedWithin(3)) << "an unannounced oversized body";

    // The timeout is one second; the wait of up to four leaves room for a slow machine.
    EXPECT_TRUE(slowHeaders.ClosedWithin(4)) << "stalled headers";
    EXPECT_TRUE(slowBody.ClosedWithin(4)) << "stalled body";
    EXPECT_EQ(World(), "name-busy;Null;10");
}

TEST_P(ScoreServerTest, OffersAnswerTheDaysRecordsForTheirOwnTableOnly) {
    // The record starts with the day from the fixed clock and ends with the mission's kind, count,
    // rewardKind and reward. In the challenge record below, min and max share one column as 4,9.
    EXPECT_EQ(Send("GetMissions.php", {{"table", "MissionsVexa"}}).body, "20000;0;2;10;0;500");
    EXPECT_EQ(Send("GetChallenge.php", {{"table", "ChallengeVexa"}}).body, "20000;0;RUN;1;4,9");
    EXPECT_EQ(Send("GetMissions.php", {{"table", "ChallengeVexa"}}).status, 400);
    EXPECT_EQ(Send("GetChallenge.php", {{"table", "useTravona"}}).status, 400);
    EXPECT_EQ(Send("GetChallenge.php", {}).status, 400);
    // Url puts in the base folder, so this address is built by hand. An unknown path gives 404,
    // while a known script with the wrong table gives 400.
    EXPECT_EQ(PostForm("http://127.0.0.1:" + std::to_string(server->Port()) + "/GetMissions.php",
                       {{"table", "MissionsVexa"}}).status, 404) << "outside the base folder";
    EXPECT_EQ(Send("Other.php", {{"table", "MissionsVexa"}}).status, 404);
}

TEST_P(ScoreServerTest, ConcurrentPostsAreAllCommitted) {
    std::vector<std::thread> clients;
    std::atomic<int> done{0};
    for (int i = 0; i < 48; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. Failures are only counted here and are checked on the main thread after the joins.
        clients.emplace_back([&, i] {
            // Half post for one shared id, so its increments must all add up.
            const std::string id = i % 2 ? "shared" : "solo" + std::to_string(i);
            if (Send("PostScoreKQ.php", With(PostFields(id, i), "win", "1")).body == "Done") ++done;
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(done.load(), 48);
    const std::string wins = Send("GetDataMultiplayerKQ.php", {{"table", "useTravona"}, {"limit", "1"}}).body;
    // The 24 odd indexes post one win each for the shared id; a lost update between batches would
    // show as a smaller number. Its best score is the largest odd index, 47, just above the 46 of
    // the best solo player.
    EXPECT_EQ(wins, "name-shared;Null;24");
    const std::string world = World(1);
    EXPECT_EQ(world, "name-shared;Null;47");
}

TEST_P(ScoreServerTest, ARateLimitedAddressIsRefusedUntilItsBucketRefills) {
    HttpSettings http = Settings();
    http.ratePerSecond = 0.001;  // no refill within the test
    http.rateBurst = 3;
    Start(http);
    // Three reads use up the burst, and at 0.001 per second the next token is 1000 seconds away.
    // Reads and posts draw on the same bucket, so the post that follows is refused.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(World(), "null") << "request " << i;
    const HttpAnswer refused = Send("PostScoreKQ.php", PostFields("late", 1));
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(refused.body, "Done");
}

TEST_P(ScoreServerTest, TheCacheFollowsOwnChangesAtOnceAndOthersWithinItsAge) {
    // The cache reads this variable through the lambda, so the test moves time by hand instead of
    // sleeping.
    auto now = std::chrono::steady_clock::time_point{};
    RankedCache cache(*store, std::chrono::milliseconds(1000), [&] { return now; });
    store->ApplyPosts({Direct("a", "A", 10)});
    EXPECT_EQ(cache.Answer(ListKind::World, "", 30), "A;Null;10");
    // Another process sharing the database changes it: seen once the entry ages out.
    OpenAgain()->ApplyPosts({Direct("b", "B", 20)});
    now += std::chrono::milliseconds(999);
    EXPECT_EQ(cache.Answer(ListKind::World, "", 30), "A;Null;10");
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(cache.Answer(ListKind::World, "", 30), "B;Null;20\nA;Null;10");
    store->ApplyPosts({Direct("c", "C", 30)});
    // The clock stands still here, so age plays no part: whoever writes to the store must call
    // this for the change to show at once.
    cache.Invalidate();
    EXPECT_EQ(cache.Answer(ListKind::World, "", 1), "C;Null;30");

    // Through HTTP, a post is visible in the very next list read.
    EXPECT_EQ(World(1), "C;Null;30");
    ASSERT_EQ(Send("PostScoreKQ.php", PostFields("d", 40)).body, "Done");
    // The same list was read just before the post, so an answer kept from then would still show C.
    EXPECT_EQ(World(1), "name-d;Null;40");
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace lw::score::testing
