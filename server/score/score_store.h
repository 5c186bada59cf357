// The storage behind the service: one row per idUser with the best score, the
// race totals and the digest of the secret that bound the id. Two backends,
// SQLite for a single machine and PostgreSQL for several server processes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/records.h"

namespace lw::score {

enum class PostOutcome {
    Stored,
    Refused,  // the id is bound to another secret, or to one the post lacks
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Applies `posts` in order in one transaction and returns the outcome of
    // each once it has committed. Throws std::runtime_error when the
    // transaction fails; nothing of it is then applied.
    virtual std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) = 0;

    // At most `limit` rows, best first. `country` counts for country lists only.
    virtual std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) = 0;
};

// Both may be used from several threads at once; each throws
// std::runtime_error when the database cannot be opened or prepared.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::filesystem::path& file);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo);

}  // namespace lw::score
