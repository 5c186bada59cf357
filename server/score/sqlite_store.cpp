// The SQLite backend: posts apply to one long transaction, committed every
// few seconds with a full sync; until then the post journal holds them,
// written before they apply and synced before any post is answered. Each
// open store has a journal of its own; one left by a store that ended
// without committing is replayed.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "server/score/post_journal.h"
#include "server/score/score_store.h"

namespace lw::score {
namespace {

using Clock = std::chrono::steady_clock;

// A commit writes and syncs every page the transaction touched, once for all
// the posts since the last one, while no batch applies; its flush also slows
// the journal's syncs. Under load a few seconds of posts touch nearly every
// page, so it should come rarely. At most this much journal is replayed after
// a crash (some seconds of applying).
constexpr auto kCommitEvery = std::chrono::seconds(20);
constexpr std::uint64_t kJournalBytes = 64u << 20;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    avatar TEXT NOT NULL,
    country TEXT NOT NULL,
    score INTEGER NOT NULL,
    win INTEGER NOT NULL,
    lose INTEGER NOT NULL,
    fail INTEGER NOT NULL,
    secret_hash TEXT
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_by_score ON players (score DESC, id);
CREATE INDEX IF NOT EXISTS players_by_country ON players (country, score DESC, id);
CREATE INDEX IF NOT EXISTS players_with_wins ON players (win DESC, lose, id) WHERE win > 0;
DROP INDEX IF EXISTS players_by_wins;
CREATE TABLE IF NOT EXISTS post_keys (
    id TEXT NOT NULL,
    key TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (id, key)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS post_keys_by_age ON post_keys (at);
CREATE TABLE IF NOT EXISTS post_journals (
    name TEXT PRIMARY KEY,
    applied INTEGER NOT NULL
) WITHOUT ROWID;
)";

// The database holds a journal's batches below the sequence number its row
// holds, and none from it on.
constexpr const char* kAddJournal = "INSERT INTO post_journals (name, applied) VALUES (?1, 0)";
constexpr const char* kSetApplied = "UPDATE post_journals SET applied = ?2 WHERE name = ?1";
constexpr const char* kFindJournal = "SELECT applied FROM post_journals WHERE name = ?1";
constexpr const char* kDropJournal = "DELETE FROM post_journals WHERE name = ?1";

constexpr const char* kTakeKey = "INSERT INTO post_keys (id, key, at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING";
constexpr const char* kGiveBackKey = "DELETE FROM post_keys WHERE id = ?1 AND key = ?2 AND at = ?3";
constexpr const char* kForgetKeys = "DELETE FROM post_keys WHERE at < ?1";

// The WHERE clause refuses the update of an id bound to another secret (or
// posted without one), in the same statement that would change it. The
// score and country change in a statement of its own, run only for an
// accepted post whose values move them (the upsert returns the row's best
// score and country): most posts then leave their indexes alone. The race
// counters change in the upsert: their index holds only players with wins.
constexpr const char* kUpsert = R"(
INSERT INTO players (id, name, avatar, country, score, win, lose, fail, secret_hash)
VALUES (?1, ?2, ?3, ?4, ?5, ?8, ?9, ?6, ?7)
ON CONFLICT (id) DO UPDATE SET
    name = excluded.name, avatar = excluded.avatar, fail = players.fail + excluded.fail,
    win = players.win + excluded.win, lose = players.lose + excluded.lose,
    secret_hash = COALESCE(players.secret_hash, excluded.secret_hash)
WHERE players.secret_hash IS NULL OR players.secret_hash = excluded.secret_hash
RETURNING score, country
)";
constexpr const char* kRank =
    "UPDATE players SET score = MAX(score, ?2), country = ?3 WHERE id = ?1 AND (score < ?2 OR country <> ?3)";

constexpr const char* kWorld = "SELECT name, avatar, score FROM players ORDER BY score DESC, id LIMIT ?1";
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE country = ?2 ORDER BY score DESC, id LIMIT ?1";
constexpr const char* kWins =
    "SELECT name, avatar, win FROM players WHERE win > 0 ORDER BY win DESC, lose, id LIMIT ?1";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

struct Connection {
    explicit Connection(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error("sqlite open " + file.string() + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000);
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(db);
            sqlite3_free(error);
            throw std::runtime_error("sqlite: " + message);
        }
    }

    sqlite3* db = nullptr;
};

// Copies committed pages from the write-ahead log into the database file on
// a connection and thread of its own, so that a commit costs only the log's
// write and sync and posts apply again sooner.
class Checkpointer {
public:
    explicit Checkpointer(const std::filesystem::path& file) : db_(file), thread_([this] { Run(); }) {
        db_.Exec("PRAGMA synchronous=FULL");
    }
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return requested_ || stopping_; });
            if (stopping_) return;
            requested_ = false;
            lock.unlock();
            if (sqlite3_wal_checkpoint_v2(db_.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "laneway-score: checkpoint failed: %s\n", sqlite3_errmsg(db_.db));
            }
            lock.lock();
        }
    }

    Connection db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string RandomName() {
    std::random_device device;
    std::mt19937_64 random((std::uint64_t{device()} << 32) ^ device());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name(16, '0');
    for (char& c : name) c = kHex[random() % 16];
    return name;
}

class SqliteStore final : public ScoreStore {
public:
    explicit SqliteStore(const std::filesystem::path& file)
        : db_(Prepared(file)), upsert_(db_.db, kUpsert), rank_(db_.db, kRank),
          takeKey_(db_.db, kTakeKey), giveBackKey_(db_.db, kGiveBackKey), forgetKeys_(db_.db, kForgetKeys),
          addJournal_(db_.db, kAddJournal), setApplied_(db_.db, kSetApplied), findJournal_(db_.db, kFindJournal),
          dropJournal_(db_.db, kDropJournal), world_(db_.db, kWorld), country_(db_.db, kCountry), wins_(db_.db, kWins),
          checkpointer_(file) {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        const std::string prefix = file.filename().string() + "-posts-";
        journalName_ = prefix + RandomName();
        journal_ = PostJournal::Open(folder / journalName_, kPostJournalStripes);
        if (!journal_) throw std::runtime_error("post journal " + journalName_ + " is in use");
        std::lock_guard lock(mutex_);
        Begin();
        try {
            std::vector<std::unique_ptr<PostJournal>> replayed = ReplayLeftJournals(folder, prefix);
            Run(addJournal_.get(), [&](sqlite3_stmt* stmt) { BindText(stmt, 1, journalName_); });
            Commit();
            for (const auto& left : replayed) RemoveFiles(*left);
        } catch (...) {
            Rollback();
            RemoveFiles(*journal_);
            throw;
        }
    }

    // Commits and forgets the journal; when that fails, or the journal holds
    // batches that were not applied, the journal is left for the next open
    // to replay.
    ~SqliteStore() override {
        std::lock_guard lock(mutex_);
        try {
            if (stopped_) throw std::runtime_error("a write failed before");
            if (!open_) Begin();
            if (applied_ == JournalNext()) {
                Run(dropJournal_.get(), [&](sqlite3_stmt* stmt) { BindText(stmt, 1, journalName_); });
            }
            Commit();
            if (committed_ == JournalNext()) RemoveFiles(*journal_);
        } catch (const std::exception& e) {
            Rollback();
            std::fprintf(stderr, "laneway-score: closing the store: %s\n", e.what());
        }
    }

    // Applied beside the journal and committed at once, so it keeps its
    // place before the batches journaled but not applied yet.
    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
        std::lock_guard lock(mutex_);
        Usable();
        if (!open_) Begin();
        std::vector<PostOutcome> outcomes;
        try {
            outcomes = ApplyBatch(posts, WallSeconds());
        } catch (...) {
            Restore();
            throw;
        }
        // No post waits behind a one-off write such as a seeding: its pages
        // are checkpointed at once rather than beside the posts that follow.
        Commit(true);
        return outcomes;
    }

    std::size_t PostStripes() const override { return journal_->Stripes(); }

    JournalMark JournalPosts(const std::vector<ScorePost>& posts, std::size_t stripe) override {
        std::lock_guard lock(journalMutex_);
        const std::int64_t now = WallSeconds();
        return {journal_->Append(stripe, now, posts), now};
    }

    void SyncPosts(std::size_t stripe) override { journal_->Sync(stripe); }

    // A batch that cannot apply stays in the journal, and the batches after
    // it would apply without it here but with it on the next open: after a
    // second try the store refuses every write until it is opened again.
    std::vector<PostOutcome> ApplyJournaled(const std::vector<ScorePost>& posts, JournalMark mark) override {
        std::lock_guard lock(mutex_);
        Usable();
        try {
            return ApplyInTurn(posts, mark);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: applying a journaled batch failed, trying again: %s\n", e.what());
        }
        try {
            Restore();
            return ApplyInTurn(posts, mark);
        } catch (...) {
            stopped_ = true;
            throw;
        }
    }

    void CommitPosts() override {
        std::lock_guard lock(mutex_);
        if (open_) Commit();
    }

    // Reads share the writer's connection, so they see every applied post.
    std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) override {
        std::lock_guard lock(mutex_);
        sqlite3_stmt* stmt = kind == ListKind::World ? world_.get() : kind == ListKind::Country ? country_.get() : wins_.get();
        sqlite3_reset(stmt);
        sqlite3_bind_int(stmt, 1, limit);
        if (kind == ListKind::Country) BindText(stmt, 2, std::string(country));
        std::vector<ScoreRow> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), sqlite3_column_int64(stmt, 2)});
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite read: ") + sqlite3_errmsg(db_.db));
        return rows;
    }

private:
    // The schema must exist before statements are prepared.
    static const std::filesystem::path& Prepared(const std::filesystem::path& file) {
        Connection setup(file);
        setup.Exec("PRAGMA journal_mode=WAL");
        setup.Exec(kSchema);
        return file;
    }

    void Usable() const {
        if (stopped_) throw std::runtime_error("the store stopped after a failed write: open it again to replay");
    }

    std::vector<PostOutcome> ApplyInTurn(const std::vector<ScorePost>& posts, JournalMark mark) {
        if (open_ && (Clock::now() - began_ >= kCommitEvery || journal_->Bytes() >= kJournalBytes)) Commit();
        if (!open_) Begin();
        std::vector<PostOutcome> outcomes = ApplyBatch(posts, mark.now);
        applied_ = mark.sequence + 1;
        return outcomes;
    }

    std::uint64_t JournalNext() {
        std::lock_guard lock(journalMutex_);
        return journal_->Next();
    }

    // Each transaction first forgets the keys that have aged out.
    void Begin() {
        db_.Exec("BEGIN IMMEDIATE");
        open_ = true;
        began_ = Clock::now();
        Run(forgetKeys_.get(), [&](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, WallSeconds() - kPostKeySeconds); });
    }

    void Rollback() {
        if (!sqlite3_get_autocommit(db_.db)) sqlite3_exec(db_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        open_ = false;
    }

    // Commits with a full sync; the journal may then forget the batches
    // applied so far, and only those: the database now holds them.
    void Commit(bool checkpointNow = false) {
        try {
            Run(setApplied_.get(), [&](sqlite3_stmt* stmt) {
                BindText(stmt, 1, journalName_);
                sqlite3_bind_int64(stmt, 2, static_cast<std::int64_t>(applied_));
            });
            db_.Exec("COMMIT");
        } catch (...) {
            Restore();
            throw;
        }
        open_ = false;
        if (!checkpointNow) {
            checkpointer_.Request();
        } else if (sqlite3_wal_checkpoint_v2(db_.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "laneway-score: checkpoint failed: %s\n", sqlite3_errmsg(db_.db));
        }
        committed_ = applied_;
        std::lock_guard lock(journalMutex_);
        journal_->Forget(committed_);
    }

    // After a failed write the transaction is rolled back and the journal's
    // batches applied since the last commit are applied again.
    void Restore() {
        Rollback();
        Begin();
        std::vector<JournalBatch> batches;
        {
            std::lock_guard lock(journalMutex_);
            batches = journal_->ReadBatches(committed_);
        }
        for (const JournalBatch& batch : batches) {
            if (batch.sequence < applied_) ApplyBatch(batch.posts, batch.now);
        }
    }

    // Applies the batches of journals whose stores ended without committing
    // them, and forgets those journals; they are removed after the commit.
    std::vector<std::unique_ptr<PostJournal>> ReplayLeftJournals(const std::filesystem::path& folder,
                                                                 const std::string& prefix) {
        std::map<std::string, std::size_t> stripes;  // by journal name
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            if (!file.starts_with(prefix)) continue;
            const std::size_t dot = file.rfind('.');
            const std::string index = dot == std::string::npos ? "" : file.substr(dot + 1);
            if (dot < prefix.size() || index.empty() || index.size() > 4 ||
                index.find_first_not_of("0123456789") != std::string::npos) {
                throw std::runtime_error("post journal " + file +
                                         " is not one this version reads: replay it with the version that wrote it");
            }
            const std::string name = file.substr(0, dot);
            if (name == journalName_) continue;
            std::size_t& count = stripes[name];
            count = std::max<std::size_t>(count, std::stoul(index) + 1);
        }
        std::vector<std::unique_ptr<PostJournal>> replayed;
        for (const auto& found : stripes) {
            const std::string& name = found.first;
            std::unique_ptr<PostJournal> left = PostJournal::Open(folder / name, found.second);
            if (!left) continue;  // its store is still open
            sqlite3_stmt* find = findJournal_.get();
            sqlite3_reset(find);
            BindText(find, 1, name);
            const bool listed = sqlite3_step(find) == SQLITE_ROW;
            const auto applied = listed ? static_cast<std::uint64_t>(sqlite3_column_int64(find, 0)) : 0;
            sqlite3_reset(find);
            if (listed) {
                for (const JournalBatch& batch : left->ReadBatches(applied)) ApplyBatch(batch.posts, batch.now);
            }
            Run(dropJournal_.get(), [&](sqlite3_stmt* stmt) { BindText(stmt, 1, name); });
            replayed.push_back(std::move(left));
        }
        return replayed;
    }

    static void RemoveFiles(const PostJournal& journal) {
        for (const std::filesystem::path& file : journal.Files()) std::filesystem::remove(file);
    }

    std::vector<PostOutcome> ApplyBatch(const std::vector<ScorePost>& posts, std::int64_t now) {
        std::vector<PostOutcome> outcomes;
        outcomes.reserve(posts.size());
        for (const ScorePost& post : posts) outcomes.push_back(Apply(post, now));
        return outcomes;
    }

    // Runs a writing statement once, its parameters bound by `bind`; returns the rows it changed.
    template <typename Bind>
    int Run(sqlite3_stmt* stmt, Bind bind) {
        sqlite3_reset(stmt);
        bind(stmt);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite write: ") + sqlite3_errmsg(db_.db));
        return sqlite3_changes(db_.db);
    }

    PostOutcome Apply(const ScorePost& post, std::int64_t now) {
        const auto bindKey = [&](sqlite3_stmt* stmt) {
            BindText(stmt, 1, post.idUser);
            BindText(stmt, 2, post.postKey);
            sqlite3_bind_int64(stmt, 3, now);
        };
        if (!post.postKey.empty() && Run(takeKey_.get(), bindKey) == 0) return PostOutcome::Repeated;
        const PostOutcome outcome = Upsert(post);
        if (outcome == PostOutcome::Refused && !post.postKey.empty()) Run(giveBackKey_.get(), bindKey);
        return outcome;
    }

    PostOutcome Upsert(const ScorePost& post) {
        const auto bindId = [&](sqlite3_stmt* stmt) { BindText(stmt, 1, post.idUser); };
        sqlite3_stmt* upsert = upsert_.get();
        sqlite3_reset(upsert);
        bindId(upsert);
        BindText(upsert, 2, post.name);
        BindText(upsert, 3, post.avatar);
        BindText(upsert, 4, post.country);
        sqlite3_bind_int64(upsert, 5, post.score);
        sqlite3_bind_int64(upsert, 6, post.fail);
        sqlite3_bind_int64(upsert, 8, post.win);
        sqlite3_bind_int64(upsert, 9, post.lose);
        if (post.secretHash.empty()) {
            sqlite3_bind_null(upsert, 7);
        } else {
            BindText(upsert, 7, post.secretHash);
        }
        int rc = sqlite3_step(upsert);
        const bool stored = rc == SQLITE_ROW;
        bool moves = false;
        if (stored) {
            const std::string_view country(reinterpret_cast<const char*>(sqlite3_column_text(upsert, 1)),
                                           static_cast<std::size_t>(sqlite3_column_bytes(upsert, 1)));
            moves = sqlite3_column_int64(upsert, 0) < post.score || country != post.country;
            rc = sqlite3_step(upsert);
        }
        sqlite3_reset(upsert);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite write: ") + sqlite3_errmsg(db_.db));
        if (!stored) return PostOutcome::Refused;
        if (moves) {
            Run(rank_.get(), [&](sqlite3_stmt* stmt) {
                bindId(stmt);
                sqlite3_bind_int64(stmt, 2, post.score);
                BindText(stmt, 3, post.country);
            });
        }
        return PostOutcome::Stored;
    }

    struct WriterConnection : Connection {
        explicit WriterConnection(const std::filesystem::path& file) : Connection(file) {
            Exec("PRAGMA synchronous=FULL");
            // Posts touch random rows of every index; keep them in memory.
            Exec("PRAGMA cache_size=-131072");
            Exec("PRAGMA wal_autocheckpoint=0");
        }
    };

    std::mutex mutex_;  // the connection and the counts below; taken before journalMutex_
    WriterConnection db_;
    Statement upsert_;
    Statement rank_;
    Statement takeKey_;
    Statement giveBackKey_;
    Statement forgetKeys_;
    Statement addJournal_;
    Statement setApplied_;
    Statement findJournal_;
    Statement dropJournal_;
    Statement world_;
    Statement country_;
    Statement wins_;
    Checkpointer checkpointer_;
    std::string journalName_;
    std::mutex journalMutex_;
    std::unique_ptr<PostJournal> journal_;
    std::uint64_t applied_ = 0;    // the sequence of the next journaled batch to apply
    std::uint64_t committed_ = 0;  // the database holds the batches below it
    bool stopped_ = false;
    bool open_ = false;
    Clock::time_point began_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::filesystem::path& file) {
    return std::make_unique<SqliteStore>(file);
}

}  // namespace lw::score
