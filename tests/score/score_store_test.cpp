// The storage rules, run against SQLite and PostgreSQL alike: best score per
// id, added race counters, the secret binding and the three rankings.
#include <gtest/gtest.h>

#include "server/score/sha256.h"
#include "tests/score/backends.h"

namespace lw::score::testing {
namespace {

// These tests hand posts straight to ApplyPosts and read the effect back through Ranked, with no
// HTTP and no field checks in between. Posts of a batch take effect in order, and the outcomes
// come back in the same positions. Post fills in a plain record, WithSecret adds the hash of a
// secret, and Rows turns a ranking into text so that a whole list compares at once. OpenAgain
// gives a second handle on the same database, which shows that state is kept there and not in the
// first store object.
ScorePost Post(std::string id, std::uint32_t score, std::string country = "VN") {
    ScorePost post;
    post.idUser = id;
    post.name = "name-" + id;
    post.avatar = "Null";
    post.country = std::move(country);
    post.score = score;
    return post;
}

// The store is given the SHA-256 of the secret, not the secret itself, so bindings are compared by
// hash.
ScorePost WithSecret(ScorePost post, const std::string& secret) {
    post.secretHash = Sha256Hex(secret);
    return post;
}

// Each row ends in a line feed, unlike the HTTP answer, and an empty ranking gives an empty
// string.
std::string Rows(const std::vector<ScoreRow>& rows) {
    std::string out;
    for (const ScoreRow& row : rows) out += row.name + ";" + row.avatar + ";" + std::to_string(row.value) + "\n";
    return out;
}

class ScoreStoreTest : public BackendTest {
protected:
    // A batch of one. at(0) throws if the store returns no outcome, where [0] would be undefined.
    PostOutcome Apply(const ScorePost& post) { return store->ApplyPosts({post}).at(0); }
};

TEST_P(ScoreStoreTest, KeepsTheBestScoreAndAddsTheRaceCounters) {
    ScorePost first = Post("a", 500);
    first.win = 2;
    first.lose = 1;
    ScorePost lower = Post("a", 300);
    lower.name = "renamed";
    lower.avatar = "http://pics.example/a.png";
    lower.win = 1;
    lower.fail = 4;
    EXPECT_EQ(store->ApplyPosts({first, lower}), (std::vector{PostOutcome::Stored, PostOutcome::Stored}));
    // The score is the larger of 500 and 300, but name and avatar come from the later post
    // although it scored less. The wins add up across the batch: 2 + 1 = 3.
    EXPECT_EQ(Rows(store->Ranked(ListKind::World, "", 30)), "renamed;http://pics.example/a.png;500\n");
    EXPECT_EQ(Rows(store->Ranked(ListKind::Multiplayer, "", 30)), "renamed;http://pics.example/a.png;3\n");
    EXPECT_EQ(Apply(Post("a", 900)), PostOutcome::Stored);
    EXPECT_EQ(Rows(OpenAgain()->Ranked(ListKind::World, "", 30)), "name-a;Null;900\n") << "a second process sees it";
}

TEST_P(ScoreStoreTest, TheFirstSecretBindsTheIdAndRefusedPostsChangeNothing) {
    const std::string mine(48, 'm');
    const std::string theirs(48, 't');
    EXPECT_EQ(Apply(Post("free", 10)), PostOutcome::Stored);
    EXPECT_EQ(Apply(Post("free", 20)), PostOutcome::Stored) << "ids that never bound a secret post without one";
    // An id that already has scores can still be bound: the first post that carries a secret does
    // it, not the first post of all.
    EXPECT_EQ(Apply(WithSecret(Post("free", 30), mine)), PostOutcome::Stored) << "a later first secret binds";

    ScorePost hijack = WithSecret(Post("free", 99999), theirs);
    hijack.name = "thief";
    hijack.win = 50;
    // A refusal covers the whole post. Name, score and wins are all changed here so that a partly
    // applied update would show in one of the two rankings below.
    EXPECT_EQ(Apply(hijack), PostOutcome::Refused);
    ScorePost bare = Post("free", 88888);
    bare.win = 50;
    EXPECT_EQ(Apply(bare), PostOutcome::Refused) << "a bound id needs its secret";
    EXPECT_EQ(Rows(store->Ranked(ListKind::World, "", 30)), "name-free;Null;30\n");
    // The multiplayer list holds players with at least one win, so it stays empty as long as
    // neither refused post got its 50 wins in.
    EXPECT_EQ(Rows(store->Ranked(ListKind::Multiplayer, "", 30)), "");

    EXPECT_EQ(Apply(WithSecret(Post("free", 40), mine)), PostOutcome::Stored);
    // Within one batch the binding by the first post already holds for the next.
    EXPECT_EQ(store->ApplyPosts({WithSecret(Post("new", 1), mine), WithSecret(Post("new", 2), theirs)}),
              (std::vector{PostOutcome::Stored, PostOutcome::Refused}));
}

// A post sent again after its answer was lost carries the same key: it must
// not add its race counters twice, in one batch or across batches and
// processes, while a refused post leaves its key free.
TEST_P(ScoreStoreTest, APostKeyAppliesOnce) {
    const auto keyed = [](std::string id, std::string key) {
        ScorePost post = Post(std::move(id), 100);
        post.win = 1;
        post.postKey = std::move(key);
        return post;
    };
    const std::string k1 = "k1-0123456789abcdef", k2 = "k2-0123456789abcdef";
    // The repeat is recognised inside the same batch, before anything has been read back. The new
    // key k2 counts as a new post even though its contents are the same.
    EXPECT_EQ(store->ApplyPosts({keyed("a", k1), keyed("a", k1), keyed("a", k2)}),
              (std::vector{PostOutcome::Stored, PostOutcome::Repeated, PostOutcome::Stored}));
    EXPECT_EQ(Apply(keyed("a", k1)), PostOutcome::Repeated);
    // Asked through a second handle, so the used keys must be in the database and not in the
    // memory of one store.
    EXPECT_EQ(OpenAgain()->ApplyPosts({keyed("a", k2)}), std::vector{PostOutcome::Repeated});
    EXPECT_EQ(Apply(keyed("b", k1)), PostOutcome::Stored) << "keys belong to their id";
    EXPECT_EQ(Apply(Post("a", 100)), PostOutcome::Stored) << "posts without a key apply as before";
    // Player a has one win each from k1 and k2; the repeats added none, and the post without a key
    // carried no win.
    EXPECT_EQ(Rows(store->Ranked(ListKind::Multiplayer, "", 30)), "name-a;Null;2\nname-b;Null;1\n");

    ASSERT_EQ(Apply(WithSecret(Post("bound", 1), std::string(48, 's'))), PostOutcome::Stored);
    ScorePost refused = keyed("bound", k1);
    EXPECT_EQ(Apply(refused), PostOutcome::Refused);
    // If the key were recorded before the secret is checked, this second attempt would answer
    // Repeated, and a later post with the right secret would be lost.
    EXPECT_EQ(Apply(refused), PostOutcome::Refused) << "a refused post did not keep its key";
}

TEST_P(ScoreStoreTest, RanksBestFirstCapsAndFiltersByCountry) {
    std::vector<ScorePost> posts;
    for (int i = 0; i < 40; ++i) {
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        ScorePost post = Post("p" + std::to_string(100 + i), static_cast<std::uint32_t>(i * 10), i % 2 ? "VN" : "CN");
#pragma GCC diagnostic pop
        post.win = static_cast<std::uint32_t>(i % 5);
        post.lose = static_cast<std::uint32_t>(i % 3);
        posts.push_back(post);
    }
    posts.push_back(Post("p000", 390, "Null"));  // ties p139 on score; the id breaks it
    store->ApplyPosts(posts);

    const auto world = store->Ranked(ListKind::World, "", 30);
    ASSERT_EQ(world.size(), 30u);
    // p000 was added last and ties at 390, so neither insertion order nor score puts it first; the
    // smaller id does.
    EXPECT_EQ(world[0].name, "name-p000");
    EXPECT_EQ(world[1].name, "name-p139");
    for (std::size_t i = 1; i < world.size(); ++i) EXPECT_GE(world[i - 1].value, world[i].value) << "row " << i;
    EXPECT_EQ(store->Ranked(ListKind::World, "", 3).size(), 3u);

    const auto vn = store->Ranked(ListKind::Country, "VN", 30);
    ASSERT_EQ(vn.size(), 20u);
    // A row carries no country here, but the score gives it away: score / 10 is the index, and VN
    // has the odd ones. For p139 that is 39.
    for (const ScoreRow& row : vn) EXPECT_EQ((row.value / 10) % 2, 1) << row.name << " is not from VN";
    EXPECT_EQ(vn.front().value, 390);
    EXPECT_TRUE(store->Ranked(ListKind::Country, "FR", 30).empty());

    const auto wins = store->Ranked(ListKind::Multiplayer, "", 30);
    ASSERT_FALSE(wins.empty());
    EXPECT_EQ(wins.size(), 30u) << "32 players have won; the list is capped";
    for (std::size_t i = 1; i < wins.size(); ++i) EXPECT_GE(wins[i - 1].value, wins[i].value) << "row " << i;
    for (const ScoreRow& row : wins) EXPECT_GT(row.value, 0) << row.name << " has never won";
    EXPECT_EQ(wins.front().value, 4);
}

TEST_P(ScoreStoreTest, KeepsHostileTextAsPlainValues) {
    const std::string hostile = "x' OR '1'='1'); DROP TABLE players; --";
    ScorePost post = Post(hostile, 5, "VN");
    // Besides SQL quotes, this has braces, commas, double quotes and backslashes, which have a
    // meaning of their own in PostgreSQL array literals.
    post.name = R"(Robert'); DELETE FROM players WHERE ('1'='1 "{a,b}" \" \)";
    post.avatar = "http://a.example/'%20OR%201=1--";
    EXPECT_EQ(Apply(post), PostOutcome::Stored);
    EXPECT_EQ(Apply(Post("plain", 1)), PostOutcome::Stored);
    // Both players are from VN, so if the filter text were read as SQL they would be listed.
    EXPECT_EQ(Rows(store->Ranked(ListKind::Country, "VN' OR '1'='1", 30)), "");
    // The store returns text unchanged, semicolons included; taking them out of names is done
    // before a post gets here.
    EXPECT_EQ(Rows(store->Ranked(ListKind::World, "", 30)),
              post.name + ";" + post.avatar + ";5\nname-plain;Null;1\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreStoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace lw::score::testing
