// The post journal and the SQLite store's replay of it: what was synced
// survives a process that dies before its commit, exactly once, and a torn
// or damaged tail costs only the batch it cut.
#include "server/score/post_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "server/score/http_server.h"
#include "server/score/score_service.h"
#include "server/score/score_store.h"
#include "tests/score/http_client.h"
#include "tests/score/backends.h"
#include "tests/score/loopback_http.h"

namespace lw::score::testing {
namespace {

ScorePost Post(const std::string& id, std::uint32_t score, std::uint32_t win = 0) {
    ScorePost post;
    post.idUser = id;
    post.name = "name-" + id;
    post.avatar = "Null";
    post.country = "VN";
    post.score = score;
    post.win = win;
    return post;
}

std::string Ids(const std::vector<JournalBatch>& batches) {
    std::string out;
    for (const JournalBatch& batch : batches) {
        out += std::to_string(batch.now) + ":";
        for (const ScorePost& post : batch.posts) out += post.idUser + "/" + std::to_string(post.score) + " ";
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& data) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

std::filesystem::path StripeFile(const std::filesystem::path& base, int stripe) {
    return base.string() + "." + std::to_string(stripe);
}

constexpr std::size_t kHeader = 16;

TEST(PostJournalTest, ReadsWholeBatchesUpToADamagedOne) {
    TempFolder folder;
    const std::filesystem::path base = folder.Path() / "journal";
    const std::filesystem::path file = StripeFile(base, 0);
    std::size_t firstEnd = 0;
    std::size_t secondEnd = 0;
    {
        auto journal = PostJournal::Open(base, 1);
        ASSERT_TRUE(journal);
        EXPECT_FALSE(PostJournal::Open(base, 1)) << "a journal in use is not opened twice";
        ScorePost odd = Post("odd", 7);
        odd.name = std::string("a\0b;\n", 5);
        odd.secretHash = std::string(64, 'f');
        odd.postKey = "key-0123456789abcdef";
        EXPECT_EQ(journal->Append(0, 100, {Post("a", 1), odd}), 0u);
        firstEnd = kHeader + journal->Bytes();
        EXPECT_EQ(journal->Append(0, 101, {Post("b", 2)}), 1u);
        secondEnd = kHeader + journal->Bytes();
        journal->Sync(0);
    }
    const std::string whole = ReadFile(file);
    ASSERT_GT(whole.size(), secondEnd) << "the stripe is written ahead with zeros";
    {
        auto journal = PostJournal::Open(base, 1);
        const std::vector<JournalBatch> batches = journal->ReadBatches(0);
        EXPECT_EQ(Ids(batches), "100:a/1 odd/7 101:b/2 ");
        ASSERT_EQ(batches.size(), 2u);
        const ScorePost& odd = batches[0].posts[1];
        EXPECT_EQ(odd.name, std::string("a\0b;\n", 5));
        EXPECT_EQ(odd.secretHash, std::string(64, 'f'));
        EXPECT_EQ(odd.postKey, "key-0123456789abcdef");
        EXPECT_EQ(Ids(journal->ReadBatches(1)), "101:b/2 ") << "from the sequence asked for on";
    }

    std::string flipped = whole;
    flipped[secondEnd - 3] ^= 0x40;
    std::string hugeLength = whole;
    hugeLength[firstEnd + 3] = '\x7f';
    std::string neverWritten = whole;
    std::fill(neverWritten.begin() + static_cast<std::ptrdiff_t>(firstEnd),
              neverWritten.begin() + static_cast<std::ptrdiff_t>(secondEnd), '\0');
    const struct {
        const char* what;
        std::string data;
    } damaged[] = {
        {"cut inside the last payload", whole.substr(0, secondEnd - 1)},
        {"cut inside the last record's head", whole.substr(0, firstEnd + 5)},
        {"a flipped byte in the last payload", flipped},
        {"a length past the file", hugeLength},
        {"garbage after the last whole batch", whole.substr(0, firstEnd) + "\x01\x00\x00\x00garbage!!"},
        {"the last batch lost before it reached the disk", neverWritten},
    };
    for (const auto& c : damaged) {
        WriteFile(file, c.data);
        auto journal = PostJournal::Open(base, 1);
        EXPECT_EQ(Ids(journal->ReadBatches(0)), "100:a/1 odd/7 ") << c.what;
    }
    WriteFile(file, "not a journal at all");
    EXPECT_THROW(PostJournal::Open(base, 1), std::runtime_error) << "nor one to start afresh over";
    WriteFile(file, std::string(4096, '\0'));
    EXPECT_TRUE(PostJournal::Open(base, 1)->ReadBatches(0).empty()) << "zeros left by a crash while it was made";
}

TEST(PostJournalTest, StripesComeBackInTheOrderAppendedWithoutTheForgottenBatchesTheyStillHold) {
    TempFolder folder;
    const std::filesystem::path base = folder.Path() / "journal";
    {
        auto journal = PostJournal::Open(base, 3);
        ASSERT_EQ(journal->Files().size(), 3u);
        journal->Append(0, 1, {Post("old", 1)});
        journal->Append(0, 2, {Post("old", 2)});
        journal->Append(2, 3, {Post("an-old-batch-longer-than-the-next", 3)});
        journal->Append(1, 4, {Post("old", 4)});
        journal->Forget(3);  // the database holds the first three now
        // Stripe 0 is written over from its start, the same size as before:
        // its second old batch stays whole behind the new one.
        journal->Append(0, 5, {Post("new", 5)});
        journal->Append(2, 6, {Post("b", 6)});
        // Stripe 1 holds a batch the database lacks: written on after it.
        journal->Append(1, 7, {Post("a", 7), Post("a", 8)});
        for (std::size_t stripe = 0; stripe < 3; ++stripe) journal->Sync(stripe);
    }
    auto journal = PostJournal::Open(base, 3);
    EXPECT_EQ(Ids(journal->ReadBatches(3)), "4:old/4 5:new/5 6:b/6 7:a/7 a/8 ");
}

std::vector<std::filesystem::path> Journals(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("score.db-posts-")) found.push_back(entry.path());
    }
    return found;
}

std::string Wins(ScoreStore& store) {
    std::string out;
    for (const ScoreRow& row : store.Ranked(ListKind::Multiplayer, "", 30)) {
        out += row.name + "=" + std::to_string(row.value) + " ";
    }
    return out;
}

// Runs `work` in a child process that then dies without closing anything.
template <typename Work>
void DieAfter(Work work) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Overwrites `data` into `file` at `at`, as a crash leaves a stripe.
void WriteAt(const std::filesystem::path& file, std::size_t at, const std::string& data) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

void SyncAll(ScoreStore& store) {
    for (std::size_t stripe = 0; stripe < store.PostStripes(); ++stripe) store.SyncPosts(stripe);
}

std::vector<PostOutcome> JournalAndApply(ScoreStore& store, const std::vector<ScorePost>& posts, std::size_t stripe) {
    return store.ApplyJournaled(posts, store.JournalPosts(posts, stripe));
}

TEST(SqliteJournalTest, SyncedPostsOfAStoreThatDiedBeforeItsCommitApplyOnceOnTheNextOpen) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        if (store->PostStripes() < 4) _exit(1);
        store->ApplyPosts({Post("a", 10, 1)});
        JournalAndApply(*store, {Post("a", 20, 2), Post("b", 5, 4)}, 3);
        JournalAndApply(*store, {Post("c", 7, 1)}, 0);
        SyncAll(*store);
        (void)store.release();  // dies with it open
    });
    const std::vector<std::filesystem::path> left = Journals(folder.Path());
    ASSERT_GE(left.size(), 4u);
    const auto stripe = [&](int index) {
        const auto it = std::find_if(left.begin(), left.end(), [&](const auto& file) {
            return file.string().ends_with("." + std::to_string(index));
        });
        return it == left.end() ? std::filesystem::path() : *it;
    };
    // Stripe 0's batch never reached the disk, and the death tore a batch
    // that was being written into stripe 1.
    WriteAt(stripe(0), kHeader, std::string(4096, '\0'));
    WriteAt(stripe(1), kHeader, std::string("\x30\x00\x00\x00torn", 8));

    {
        auto store = OpenSqliteStore(db);
        EXPECT_EQ(Wins(*store), "name-b=4 name-a=3 ") << "the committed post once, the synced ones once";
        EXPECT_EQ(store->Ranked(ListKind::World, "", 1).at(0).value, 20);
        for (const auto& file : left) EXPECT_FALSE(std::filesystem::exists(file)) << "replayed and removed: " << file;
    }
    auto again = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*again), "name-b=4 name-a=3 ") << "nothing applies twice";
}

TEST(SqliteJournalTest, InterleavedStripesReplayInTheOrderTheirBatchesApplied) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    ScorePost first = Post("a", 10, 1);
    first.name = "first";
    first.secretHash = std::string(64, '1');
    ScorePost intruder = Post("a", 99, 5);
    intruder.name = "intruder";
    intruder.secretHash = std::string(64, '2');
    ScorePost second = first;
    second.name = "second";
    second.score = 20;
    second.win = 2;
    ScorePost keyed = Post("k", 1, 1);
    keyed.postKey = "key-1";
    using O = PostOutcome;
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        // A later stripe first, then an earlier one twice: read stripe by
        // stripe, the intruder would bind the id and the keyed post repeat.
        if (JournalAndApply(*store, {first}, 5) != std::vector{O::Stored}) _exit(1);
        if (JournalAndApply(*store, {intruder, keyed}, 2) != std::vector{O::Refused, O::Stored}) _exit(1);
        if (JournalAndApply(*store, {second, keyed}, 2) != std::vector{O::Stored, O::Repeated}) _exit(1);
        SyncAll(*store);
        (void)store.release();
    });
    auto store = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*store), "second=3 name-k=1 ");
    EXPECT_EQ(store->Ranked(ListKind::World, "", 1).at(0).value, 20) << "the refused post stays refused";
}

// Batches are journaled before they apply, so a commit may come while some
// are journaled but not applied yet; a stripe holding only committed batches
// is written over from its start, and may keep a whole old batch behind the
// new ones.
TEST(SqliteJournalTest, BatchesJournaledButNotAppliedCountOnceAndCommittedOnesAreNotReplayed) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        JournalAndApply(*store, {Post("a1", 1, 1)}, 0);
        JournalAndApply(*store, {Post("a2", 1, 1)}, 0);
        store->JournalPosts({Post("b", 1, 2)}, 1);
        store->CommitPosts();  // holds a1 and a2, not b
        store->JournalPosts({Post("c1", 1, 3)}, 0);  // over a1, of its size: a2 stays whole behind it
        SyncAll(*store);
        (void)store.release();
    });
    {
        auto store = OpenSqliteStore(db);
        EXPECT_EQ(Wins(*store), "name-c1=3 name-b=2 name-a1=1 name-a2=1 ");
        // A store closed with a batch journaled but not applied leaves it to the next open.
        store->JournalPosts({Post("d", 1, 4)}, 2);
        store->SyncPosts(2);
    }
    auto store = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*store), "name-d=4 name-c1=3 name-b=2 name-a1=1 name-a2=1 ");
}

// Runs `sql` on the database from a connection of its own.
void ExecSql(const std::filesystem::path& db, const char* sql) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &connection), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(connection);
}

// A journaled batch that cannot apply (here a trigger refuses it, as a full
// disk or a damaged page would) is still in the journal: the next open
// applies it. A later batch whose outcome depends on it must not apply
// without it meanwhile, or a post answered as stored would be refused after
// the restart.
TEST(SqliteJournalTest, ABatchThatCannotApplyStopsTheWritesAndAppliesInItsPlaceOnTheNextOpen) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    OpenSqliteStore(db);  // makes the schema
    ExecSql(db, "CREATE TRIGGER refuse BEFORE INSERT ON players WHEN NEW.name = 'first' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ScorePost first = Post("x", 10, 2);
    first.name = "first";
    first.secretHash = std::string(64, '1');
    ScorePost second = Post("x", 20, 5);
    second.name = "second";
    second.secretHash = std::string(64, '2');
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        JournalAndApply(*store, {Post("a", 1, 1)}, 0);
        const auto refused = [&](const ScorePost& post, std::size_t stripe) {
            const JournalMark mark = store->JournalPosts({post}, stripe);
            try {
                store->ApplyJournaled({post}, mark);
            } catch (const std::runtime_error&) {
                return true;
            }
            return false;
        };
        if (!refused(first, 1)) _exit(1);
        if (!refused(second, 2)) _exit(2);  // would bind the id to the second secret
        SyncAll(*store);
        (void)store.release();
    });
    ExecSql(db, "DROP TRIGGER refuse");
    auto store = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*store), "first=2 name-a=1 ") << "the first post binds the id, the second is refused";
}

TEST(SqliteJournalTest, AJournalWhoseBatchesWereCommittedIsNotReplayed) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        JournalAndApply(*store, {Post("a", 20, 2)}, 0);
        JournalAndApply(*store, {Post("b", 20, 1)}, 1);
        SyncAll(*store);
        std::vector<std::pair<std::filesystem::path, std::string>> beforeCommit;
        for (const auto& file : Journals(folder.Path())) beforeCommit.emplace_back(file, ReadFile(file));
        store->CommitPosts();
        // The commit reached the disk; the stripes still hold its batches.
        for (const auto& [file, data] : beforeCommit) WriteFile(file, data);
        (void)store.release();
    });
    auto store = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*store), "name-a=2 name-b=1 ");
}

// A server killed while it answers posts from many clients at once: its
// stripes hold batches applied side by side. Each answered post counts once
// on the next open, no post counts twice, and sending every post again with
// its key makes each count exactly once. (A killed process keeps what it
// wrote; the sync itself is the disk's part.)
TEST(SqliteJournalTest, EveryAnsweredPostOfAKilledServerCountsOnceAndSendingThemAgainChangesNothingTwice) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    int portPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = OpenSqliteStore(db);
        ScoreService service(*store, Offers::Parse(R"({"missionKinds": 0})"), {}, [] { return std::int64_t{1}; });
        HttpServer server(service, LoopbackHttp(4));
        const std::uint16_t port = server.Port();
        if (write(portPipe[1], &port, sizeof port) != sizeof port) _exit(1);
        for (;;) pause();
    }
    std::uint16_t port = 0;
    ASSERT_EQ(read(portPipe[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/PostScoreKQ.php";
    const auto fields = [](int i) {
        const std::string id = "p" + std::to_string(i);
        return Fields{{"table", "useTravona"}, {"idUser", id}, {"name", "name-" + id}, {"avatar", "Null"},
                      {"score", std::to_string(i)}, {"country", "VN"}, {"win", "1"}, {"lose", "0"}, {"fail", "0"},
                      {"postKey", "key-of-post-" + std::to_string(1000000 + i)}};
    };

    constexpr int kPosts = 4000;
    std::atomic<int> next{0};
    std::atomic<int> answered{0};
    std::atomic<bool> killed{false};
    std::vector<char> done(kPosts, 0);
    std::vector<std::thread> clients;
    for (int c = 0; c < 32; ++c) {
        clients.emplace_back([&] {
            for (int i = next++; i < kPosts && !killed; i = next++) {
                if (PostForm(url, fields(i)).body == "Done") {
                    done[static_cast<std::size_t>(i)] = 1;
                    ++answered;
                }
            }
        });
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answered < kPosts / 4 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    kill(child, SIGKILL);
    killed = true;
    for (std::thread& client : clients) client.join();
    waitpid(child, nullptr, 0);
    const int sent = std::min(next.load(), kPosts);
    ASSERT_GT(answered.load(), 0);

    const auto wins = [&](ScoreStore& store) {
        std::map<std::string, std::int64_t> byName;
        for (const ScoreRow& row : store.Ranked(ListKind::Multiplayer, "", kPosts + 1)) byName[row.name] = row.value;
        return byName;
    };
    auto store = OpenSqliteStore(db);
    std::map<std::string, std::int64_t> after = wins(*store);
    int lost = 0;
    int doubled = 0;
    for (int i = 0; i < sent; ++i) {
        const std::int64_t count = after["name-p" + std::to_string(i)];
        lost += done[static_cast<std::size_t>(i)] && count != 1;
        doubled += count > 1;
    }
    EXPECT_EQ(lost, 0) << "of " << answered << " answered posts";
    EXPECT_EQ(doubled, 0);

    std::vector<ScorePost> again;
    for (int i = 0; i < sent; ++i) {
        ScorePost post;
        for (const auto& [name, value] : fields(i)) {
            if (name == "idUser") post.idUser = value;
            if (name == "name") post.name = value;
            if (name == "postKey") post.postKey = value;
        }
        post.avatar = "Null";
        post.country = "VN";
        post.score = static_cast<std::uint32_t>(i);
        post.win = 1;
        again.push_back(post);
    }
    store->ApplyPosts(again);
    after = wins(*store);
    int notOnce = 0;
    for (int i = 0; i < sent; ++i) notOnce += after["name-p" + std::to_string(i)] != 1;
    EXPECT_EQ(notOnce, 0) << "of " << sent << " posts sent";
}

}  // namespace
}  // namespace lw::score::testing
