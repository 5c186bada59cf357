// The PostgreSQL backend, for several stateless server processes sharing one
// database. The upsert's row lock makes the secret binding safe across them.
#include <pqxx/pqxx>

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
    score BIGINT NOT NULL,
    win BIGINT NOT NULL,
    lose BIGINT NOT NULL,
    fail BIGINT NOT NULL,
    secret_hash TEXT
);
CREATE INDEX IF NOT EXISTS players_by_score ON players (score DESC, id);
CREATE INDEX IF NOT EXISTS players_by_country ON players (country, score DESC, id);
CREATE INDEX IF NOT EXISTS players_by_wins ON players (win DESC, lose, id);
CREATE TABLE IF NOT EXISTS post_keys (
    id TEXT NOT NULL,
    key TEXT NOT NULL,
    at BIGINT NOT NULL,
    PRIMARY KEY (id, key)
);
CREATE INDEX IF NOT EXISTS post_keys_by_age ON post_keys (at);
)";

// A key taken by another process's open transaction waits for it, so a post
// sent twice to two processes is still applied once.
constexpr const char* kTakeKey = "INSERT INTO post_keys (id, key, at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING";
constexpr const char* kGiveBackKey = "DELETE FROM post_keys WHERE id = $1 AND key = $2 AND at = $3";
constexpr const char* kForgetKeys = "DELETE FROM post_keys WHERE at < $1";

constexpr const char* kUpsert = R"(
INSERT INTO players (id, name, avatar, country, score, win, lose, fail, secret_hash)
VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)
ON CONFLICT (id) DO UPDATE SET
    name = excluded.name, avatar = excluded.avatar, country = excluded.country,
    score = GREATEST(players.score, excluded.score),
    win = players.win + excluded.win, lose = players.lose + excluded.lose, fail = players.fail + excluded.fail,
    secret_hash = COALESCE(players.secret_hash, excluded.secret_hash)
WHERE players.secret_hash IS NULL OR players.secret_hash = excluded.secret_hash
)";

constexpr const char* kWorld = "SELECT name, avatar, score FROM players ORDER BY score DESC, id LIMIT $1";
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE country = $2 ORDER BY score DESC, id LIMIT $1";
constexpr const char* kWins =
    "SELECT name, avatar, win FROM players WHERE win > 0 ORDER BY win DESC, lose, id LIMIT $1";

class PostgresStore final : public ScoreStore {
public:
    explicit PostgresStore(const std::string& conninfo) : writer_(conninfo), reader_(conninfo) {
        {
            pqxx::work setup(writer_);
            // Several processes may start at once against a new database.
            setup.exec("SELECT pg_advisory_xact_lock(7301)");
            setup.exec0(kSchema);
            setup.commit();
        }
        writer_.prepare("upsert", kUpsert);
        writer_.prepare("take_key", kTakeKey);
        writer_.prepare("give_back_key", kGiveBackKey);
        writer_.prepare("forget_keys", kForgetKeys);
        reader_.prepare("world", kWorld);
        reader_.prepare("country", kCountry);
        reader_.prepare("wins", kWins);
    }

    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
        std::lock_guard lock(writeMutex_);
        try {
            pqxx::work txn(writer_);
            const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            txn.exec_prepared0("forget_keys", now - kPostKeySeconds);
            std::vector<PostOutcome> outcomes;
            outcomes.reserve(posts.size());
            for (const ScorePost& post : posts) {
                const bool keyed = !post.postKey.empty();
                if (keyed && txn.exec_prepared("take_key", post.idUser, post.postKey, now).affected_rows() == 0) {
                    outcomes.push_back(PostOutcome::Repeated);
                    continue;
                }
                const char* secret = post.secretHash.empty() ? nullptr : post.secretHash.c_str();
                const pqxx::result result =
                    txn.exec_prepared("upsert", post.idUser, post.name, post.avatar, post.country,
                                      static_cast<long long>(post.score), static_cast<long long>(post.win),
                                      static_cast<long long>(post.lose), static_cast<long long>(post.fail), secret);
                const bool stored = result.affected_rows() == 1;
                if (!stored && keyed) txn.exec_prepared("give_back_key", post.idUser, post.postKey, now);
                outcomes.push_back(stored ? PostOutcome::Stored : PostOutcome::Refused);
            }
            txn.commit();
            return outcomes;
        } catch (const pqxx::failure& e) {
            throw std::runtime_error(std::string("postgres write: ") + e.what());
        }
    }

    std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) override {
        std::lock_guard lock(readMutex_);
        try {
            pqxx::read_transaction txn(reader_);
            const pqxx::result result = kind == ListKind::World     ? txn.exec_prepared("world", limit)
                                        : kind == ListKind::Country ? txn.exec_prepared("country", limit, std::string(country))
                                                                    : txn.exec_prepared("wins", limit);
            std::vector<ScoreRow> rows;
            rows.reserve(result.size());
            for (const pqxx::row& row : result) {
                rows.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<long long>()});
            }
            return rows;
        } catch (const pqxx::failure& e) {
            throw std::runtime_error(std::string("postgres read: ") + e.what());
        }
    }

private:
    std::mutex writeMutex_;
    std::mutex readMutex_;
    pqxx::connection writer_;
    pqxx::connection reader_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo) {
    try {
        return std::make_unique<PostgresStore>(conninfo);
    } catch (const pqxx::failure& e) {
        throw std::runtime_error(std::string("postgres open: ") + e.what());
    }
}

}  // namespace lw::score
