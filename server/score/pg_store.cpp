// The PostgreSQL backend, for several stateless server processes sharing one
// database. The upsert's row lock makes the secret binding safe across them.
#include <pqxx/pqxx>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "server/score/score_store.h"

namespace lw::score {
namespace {

// Stores players and their scores in PostgreSQL and reads the ranked lists back. A batch of posts
// runs in one transaction: expired keys are dropped, the posts are split into rounds in which an
// id appears once, and each round becomes one statement fed with array parameters, whose result
// rows give the outcome of each post. Nothing of a batch counts until the commit, so a failure
// undoes all its rounds. Writes and reads have separate connections, each behind its own mutex, so
// a list can be read while a batch is being written.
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

// The time is part of the match, so a key stored at another time stays.
constexpr const char* kGiveBackKey = "DELETE FROM post_keys WHERE id = $1 AND key = $2 AND at = $3";
// A key exactly at the cutoff is kept. Once a key is gone, a post that carries it again counts as
// new.
constexpr const char* kForgetKeys = "DELETE FROM post_keys WHERE at < $1";

// One statement applies a whole batch in which each id appears once: it takes
// the posts' keys, then upserts the posts whose key was free (or that have
// none). A key taken by another process's open transaction waits for it, so
// a post sent twice to two processes is still applied once. The WHERE clause refuses the update of an id bound to another
// secret (or posted without one), in the same statement that would change it.
constexpr const char* kApplyRound = R"(
WITH input AS (
    SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::bigint[], $6::bigint[],
                         $7::bigint[], $8::bigint[], $9::text[], $10::text[]) WITH ORDINALITY
        AS t(id, name, avatar, country, score, win, lose, fail, secret_hash, key, n)
), taken AS (
    INSERT INTO post_keys (id, key, at) SELECT id, key, $11 FROM input WHERE key <> ''
    ON CONFLICT DO NOTHING RETURNING id
), fresh AS (
    SELECT * FROM input WHERE key = '' OR id IN (SELECT id FROM taken)
), stored AS (
    INSERT INTO players (id, name, avatar, country, score, win, lose, fail, secret_hash)
    SELECT id, name, avatar, country, score, win, lose, fail, NULLIF(secret_hash, '') FROM fresh
    ON CONFLICT (id) DO UPDATE SET
        name = excluded.name, avatar = excluded.avatar, country = excluded.country,
        score = GREATEST(players.score, excluded.score),
        win = players.win + excluded.win, lose = players.lose + excluded.lose, fail = players.fail + excluded.fail,
        secret_hash = COALESCE(players.secret_hash, excluded.secret_hash)
    WHERE players.secret_hash IS NULL OR players.secret_hash = excluded.secret_hash
    RETURNING id
)
SELECT n, id IN (SELECT id FROM fresh), id IN (SELECT id FROM stored) FROM input
)";

// The id breaks ties, so equal scores keep one fixed order between calls, the same order as in the
// index players_by_score.
constexpr const char* kWorld = "SELECT name, avatar, score FROM players ORDER BY score DESC, id LIMIT $1";
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE country = $2 ORDER BY score DESC, id LIMIT $1";
// Among equal wins the fewer losses come first: 5 wins and 2 losses rank above 5 wins and 7
// losses. Players without a win are left out.
constexpr const char* kWins =
    "SELECT name, avatar, win FROM players WHERE win > 0 ORDER BY win DESC, lose, id LIMIT $1";

// A PostgreSQL array literal of `values`; it travels as a parameter.
std::string TextArray(const std::vector<std::string>& values) {
    // Every value is quoted, so a comma, a brace, an empty text or the word NULL inside it stays
    // plain text. No values at all give {}.
    std::string out = "{";
    for (const std::string& value : values) {
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : value) {
            // Inside the quotes only these two characters are special: the value a"b becomes
            // "a\"b".
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

class PostgresStore final : public ScoreStore {
public:
    explicit PostgresStore(const std::string& conninfo) : writer_(conninfo), reader_(conninfo) {
        {
            pqxx::work setup(writer_);
            // Several processes may start at once against a new database.
            setup.exec("SELECT pg_advisory_xact_lock(7301)");
            setup.exec0(kSchema);
            // The commit releases the advisory lock and makes the tables visible to the reader's
            // session, so it has to come before the statements that name them are prepared.
            setup.commit();
        }
        // A prepared statement belongs to the connection that prepared it, so the writing
        // statements go to writer_ and the lists to reader_.
        writer_.prepare("apply_round", kApplyRound);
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
            // One clock reading serves the whole batch: the expiry cutoff, the time stored with
            // new keys and the time matched when a key is given back.
            const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            txn.exec_prepared0("forget_keys", now - kPostKeySeconds);
            std::vector<PostOutcome> outcomes(posts.size());
            // An id posted twice in a batch goes to a later round: one
            // statement may change a row only once.
            std::vector<std::size_t> pending(posts.size());
            for (std::size_t i = 0; i < posts.size(); ++i) pending[i] = i;
            while (!pending.empty()) {
                std::vector<std::size_t> round, later;
                std::unordered_set<std::string_view> ids;
                // For the ids A, B, A the first round gets posts 0 and 1, the second gets post 2.
                // The first pending post is always accepted, so the loop ends, and posts of one id
                // keep their order.
                for (std::size_t i : pending) (ids.insert(posts[i].idUser).second ? round : later).push_back(i);
                ApplyRound(txn, posts, round, now, outcomes);
                pending.swap(later);
            }
            // An exception before this point destroys the transaction uncommitted, so the caller
            // gets no outcomes and the database keeps no part of the batch.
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
            // Any kind other than World and Country reads the wins list.
            const pqxx::result result = kind == ListKind::World     ? txn.exec_prepared("world", limit)
                                        : kind == ListKind::Country ? txn.exec_prepared("country", limit, std::string(country))
                                                                    : txn.exec_prepared("wins", limit);
            std::vector<ScoreRow> rows;
            rows.reserve(result.size());
            for (const pqxx::row& row : result) {
                // The third column is the score, or the number of wins for the wins list.
                rows.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<long long>()});
            }
            return rows;
        } catch (const pqxx::failure& e) {
            throw std::runtime_error(std::string("postgres read: ") + e.what());
        }
    }

private:
    // Runs the statement for the posts whose indexes are in `round` and writes their entries in
    // `outcomes`. No id may occur twice in `round`, since the statement tells posts apart by id
    // when it looks for taken keys and stored rows.
    void ApplyRound(pqxx::work& txn, const std::vector<ScorePost>& posts, const std::vector<std::size_t>& round,
                    long long now, std::vector<PostOutcome>& outcomes) {
        const auto texts = [&](std::string ScorePost::*field) {
            std::vector<std::string> values;
            for (std::size_t i : round) values.push_back(posts[i].*field);
            return TextArray(values);
        };
        // Digits need no quotes. The arrays are bigint because an unsigned 32-bit value can reach
        // 4294967295, beyond PostgreSQL's integer.
        const auto numbers = [&](std::uint32_t ScorePost::*field) {
            std::string out = "{";
            for (std::size_t i : round) {
                if (out.size() > 1) out += ',';
                out += std::to_string(posts[i].*field);
            }
            return out + '}';
        };
        const pqxx::result result = txn.exec_prepared(
            "apply_round", texts(&ScorePost::idUser), texts(&ScorePost::name), texts(&ScorePost::avatar),
            texts(&ScorePost::country), numbers(&ScorePost::score), numbers(&ScorePost::win), numbers(&ScorePost::lose),
            numbers(&ScorePost::fail), texts(&ScorePost::secretHash), texts(&ScorePost::postKey), now);
        for (const pqxx::row& row : result) {
            // The statement promises no row order, so each row carries its position, counted from
            // 1: position 1 is round[0], which holds the index into `posts`.
            const std::size_t i = round.at(row[0].as<std::size_t>() - 1);
            const bool fresh = row[1].as<bool>();
            const bool stored = row[2].as<bool>();
            // Not stored but fresh means the secret did not match; not fresh means the key was
            // already taken.
            outcomes[i] = stored ? PostOutcome::Stored : fresh ? PostOutcome::Refused : PostOutcome::Repeated;
            // A refused post does not keep its key (rare: a second statement).
            if (fresh && !stored && !posts[i].postKey.empty()) {
                txn.exec_prepared("give_back_key", posts[i].idUser, posts[i].postKey, now);
            }
        }
    }

    // Guards writer_ for a whole batch, as a connection can run only one transaction at a time;
    // readMutex_ does the same for reader_.
    std::mutex writeMutex_;
    std::mutex readMutex_;
    pqxx::connection writer_;
    pqxx::connection reader_;
};

}  // namespace

// Connecting, creating the schema and preparing the statements all happen in the constructor, so a
// failure in any of them surfaces here, and no half-opened store is returned.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo) {
    try {
        return std::make_unique<PostgresStore>(conninfo);
    } catch (const pqxx::failure& e) {
        throw std::runtime_error(std::string("postgres open: ") + e.what());
    }
}

}  // namespace lw::score
