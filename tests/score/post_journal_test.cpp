// The post journal and the SQLite store's replay of it: what was synced
// survives a process that dies before its commit, exactly once, and a torn
// or damaged tail costs only the batch it cut.
#include "server/score/post_journal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "server/score/score_store.h"
#include "tests/score/backends.h"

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

TEST(PostJournalTest, ReadsWholeBatchesUpToADamagedOne) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "journal";
    std::size_t firstEnd = 0;
    {
        auto journal = PostJournal::Open(file);
        ASSERT_TRUE(journal);
        EXPECT_FALSE(PostJournal::Open(file)) << "a journal in use is not opened twice";
        journal->Restart(5);
        ScorePost odd = Post("odd", 7);
        odd.name = std::string("a\0b;\n", 5);
        odd.secretHash = std::string(64, 'f');
        odd.postKey = "key-0123456789abcdef";
        journal->Append(100, {Post("a", 1), odd});
        firstEnd = journal->Bytes();
        journal->Append(101, {Post("b", 2)});
        journal->Sync();
    }
    const std::string whole = ReadFile(file);
    {
        auto journal = PostJournal::Open(file);
        EXPECT_EQ(journal->Generation(), 5u);
        const std::vector<JournalBatch> batches = journal->ReadBatches();
        EXPECT_EQ(Ids(batches), "100:a/1 odd/7 101:b/2 ");
        ASSERT_EQ(batches.size(), 2u);
        const ScorePost& odd = batches[0].posts[1];
        EXPECT_EQ(odd.name, std::string("a\0b;\n", 5));
        EXPECT_EQ(odd.secretHash, std::string(64, 'f'));
        EXPECT_EQ(odd.postKey, "key-0123456789abcdef");
    }

    std::string flipped = whole;
    flipped[whole.size() - 3] ^= 0x40;
    std::string hugeLength = whole;
    hugeLength[firstEnd + 3] = '\x7f';
    const struct {
        const char* what;
        std::string data;
    } damaged[] = {
        {"cut inside the last payload", whole.substr(0, whole.size() - 1)},
        {"cut inside the last record's head", whole.substr(0, firstEnd + 5)},
        {"a flipped byte in the last payload", flipped},
        {"a length past the file", hugeLength},
        {"garbage after the last whole batch", whole.substr(0, firstEnd) + "\x01\x00\x00\x00garbage!!"},
    };
    for (const auto& c : damaged) {
        WriteFile(file, c.data);
        auto journal = PostJournal::Open(file);
        EXPECT_EQ(Ids(journal->ReadBatches()), "100:a/1 odd/7 ") << c.what;
    }
    WriteFile(file, "not a journal at all");
    EXPECT_EQ(PostJournal::Open(file)->Generation(), 0u);
    EXPECT_TRUE(PostJournal::Open(file)->ReadBatches().empty());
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

TEST(SqliteJournalTest, SyncedPostsOfAStoreThatDiedBeforeItsCommitApplyOnceOnTheNextOpen) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        store->ApplyPosts({Post("a", 10, 1)});
        store->ApplyPostsUnsynced({Post("a", 20, 2), Post("b", 5, 4)});
        store->SyncPosts();
        (void)store.release();  // dies with it open
    });
    const std::vector<std::filesystem::path> left = Journals(folder.Path());
    ASSERT_EQ(left.size(), 1u);
    // The death also tore a batch that was being written.
    std::ofstream(left[0], std::ios::binary | std::ios::app) << std::string("\x30\x00\x00\x00torn", 8);

    {
        auto store = OpenSqliteStore(db);
        EXPECT_EQ(Wins(*store), "name-b=4 name-a=3 ") << "the committed post once, the synced ones once";
        EXPECT_EQ(store->Ranked(ListKind::World, "", 1).at(0).value, 20);
        const auto now = Journals(folder.Path());
        EXPECT_EQ(std::count(now.begin(), now.end(), left[0]), 0) << "the replayed journal is removed";
    }
    auto again = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*again), "name-b=4 name-a=3 ") << "nothing applies twice";
}

TEST(SqliteJournalTest, AJournalWhoseBatchesWereCommittedIsNotReplayed) {
    TempFolder folder;
    const std::filesystem::path db = folder.Path() / "score.db";
    DieAfter([&] {
        auto store = OpenSqliteStore(db);
        store->ApplyPostsUnsynced({Post("a", 20, 2)});
        store->SyncPosts();
        const std::filesystem::path journal = Journals(folder.Path()).at(0);
        const std::string beforeCommit = ReadFile(journal);
        store->CommitPosts();
        // The commit reached the disk, the journal's restart did not.
        WriteFile(journal, beforeCommit);
        (void)store.release();
    });
    auto store = OpenSqliteStore(db);
    EXPECT_EQ(Wins(*store), "name-a=2 ");
}

}  // namespace
}  // namespace lw::score::testing
