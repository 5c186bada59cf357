// The SQLite backend: WAL journal, full sync so that a commit is on disk before
// any post is acknowledged, one connection for writes and one for reads.
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "server/score/score_store.h"

namespace lw::score {
namespace {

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
);
CREATE INDEX IF NOT EXISTS players_by_score ON players (score DESC, id);
CREATE INDEX IF NOT EXISTS players_by_country ON players (country, score DESC, id);
CREATE INDEX IF NOT EXISTS players_by_wins ON players (win DESC, lose, id);
CREATE TABLE IF NOT EXISTS post_keys (
    id TEXT NOT NULL,
    key TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (id, key)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS post_keys_by_age ON post_keys (at);
)";

constexpr const char* kTakeKey = "INSERT INTO post_keys (id, key, at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING";
constexpr const char* kGiveBackKey = "DELETE FROM post_keys WHERE id = ?1 AND key = ?2 AND at = ?3";
constexpr const char* kForgetKeys = "DELETE FROM post_keys WHERE at < ?1";

// The WHERE clause refuses the update of an id bound to another secret (or
// posted without one), in the same statement that would change it.
constexpr const char* kUpsert = R"(
INSERT INTO players (id, name, avatar, country, score, win, lose, fail, secret_hash)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)
ON CONFLICT (id) DO UPDATE SET
    name = excluded.name, avatar = excluded.avatar, country = excluded.country,
    score = MAX(players.score, excluded.score),
    win = players.win + excluded.win, lose = players.lose + excluded.lose, fail = players.fail + excluded.fail,
    secret_hash = COALESCE(players.secret_hash, excluded.secret_hash)
WHERE players.secret_hash IS NULL OR players.secret_hash = excluded.secret_hash
)";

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

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

class SqliteStore final : public ScoreStore {
public:
    explicit SqliteStore(const std::filesystem::path& file)
        : writer_(Prepared(file)), reader_(file), upsert_(writer_.db, kUpsert), takeKey_(writer_.db, kTakeKey),
          giveBackKey_(writer_.db, kGiveBackKey), forgetKeys_(writer_.db, kForgetKeys), world_(reader_.db, kWorld),
          country_(reader_.db, kCountry), wins_(reader_.db, kWins) {}

    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
        std::lock_guard lock(writeMutex_);
        writer_.Exec("BEGIN IMMEDIATE");
        try {
            const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
            Run(forgetKeys_.get(), [&](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, now - kPostKeySeconds); });
            std::vector<PostOutcome> outcomes;
            outcomes.reserve(posts.size());
            for (const ScorePost& post : posts) outcomes.push_back(Apply(post, now));
            writer_.Exec("COMMIT");
            return outcomes;
        } catch (...) {
            sqlite3_exec(writer_.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) override {
        std::lock_guard lock(readMutex_);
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
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite read: ") + sqlite3_errmsg(reader_.db));
        return rows;
    }

private:
    // The schema must exist before the reader prepares its statements.
    static const std::filesystem::path& Prepared(const std::filesystem::path& file) {
        Connection setup(file);
        setup.Exec("PRAGMA journal_mode=WAL");
        setup.Exec(kSchema);
        return file;
    }

    // Runs a writing statement once, its parameters bound by `bind`; returns the rows it changed.
    template <typename Bind>
    int Run(sqlite3_stmt* stmt, Bind bind) {
        sqlite3_reset(stmt);
        bind(stmt);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sqlite write: ") + sqlite3_errmsg(writer_.db));
        return sqlite3_changes(writer_.db);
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
        const int changed = Run(upsert_.get(), [&](sqlite3_stmt* stmt) {
            BindText(stmt, 1, post.idUser);
            BindText(stmt, 2, post.name);
            BindText(stmt, 3, post.avatar);
            BindText(stmt, 4, post.country);
            sqlite3_bind_int64(stmt, 5, post.score);
            sqlite3_bind_int64(stmt, 6, post.win);
            sqlite3_bind_int64(stmt, 7, post.lose);
            sqlite3_bind_int64(stmt, 8, post.fail);
            if (post.secretHash.empty()) {
                sqlite3_bind_null(stmt, 9);
            } else {
                BindText(stmt, 9, post.secretHash);
            }
        });
        return changed == 1 ? PostOutcome::Stored : PostOutcome::Refused;
    }

    struct WriterConnection : Connection {
        explicit WriterConnection(const std::filesystem::path& file) : Connection(file) {
            Exec("PRAGMA synchronous=FULL");
            // Posts touch random rows of every index; keep them in memory.
            Exec("PRAGMA cache_size=-131072");
        }
    };

    std::mutex writeMutex_;
    std::mutex readMutex_;
    WriterConnection writer_;
    Connection reader_;
    Statement upsert_;
    Statement takeKey_;
    Statement giveBackKey_;
    Statement forgetKeys_;
    Statement world_;
    Statement country_;
    Statement wins_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::filesystem::path& file) {
    return std::make_unique<SqliteStore>(file);
}

}  // namespace lw::score
