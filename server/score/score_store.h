// The storage behind the service: one row per idUser with the best score, the
// race totals and the digest of the secret that bound the id. Two backends,
// SQLite for a single machine and PostgreSQL for several server processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/records.h"

namespace lw::score {

enum class PostOutcome {
    Stored,
    Refused,   // the id is bound to another secret, or to one the post lacks
    Repeated,  // its key was stored before: already applied, not applied again
};

// How long a stored post's key is remembered: far longer than a client goes on
// sending one post again.
inline constexpr std::int64_t kPostKeySeconds = 2 * 24 * 3600;

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Applies `posts` in order and returns the outcome of each once they are
    // on disk and seen by other processes. A post with a key applies only if
    // no stored post of its id had that key; a refused post does not store
    // its key. Throws std::runtime_error when the posts cannot be applied;
    // none of them is then applied.
    virtual std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) = 0;

    // The batcher's split of ApplyPosts: the outcomes hold for this process
    // at once but are on disk only when a SyncPosts of the same stripe that
    // began after the call returns. Stripes sync independently, beside each
    // other and beside the other calls. A post's outcome depends on the
    // batches applied before it, so it may be answered only once they are on
    // disk too: after a crash they apply again in the same order. CommitPosts
    // lets other processes see what was applied.
    virtual std::size_t PostStripes() const { return 1; }
    virtual std::vector<PostOutcome> ApplyPostsUnsynced(const std::vector<ScorePost>& posts, std::size_t /*stripe*/) {
        return ApplyPosts(posts);
    }
    virtual void SyncPosts(std::size_t /*stripe*/) {}
    virtual void CommitPosts() {}

    // At most `limit` rows, best first. `country` counts for country lists only.
    virtual std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) = 0;
};

// Both may be used from several threads at once; each throws
// std::runtime_error when the database cannot be opened or prepared.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::filesystem::path& file);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo);

}  // namespace lw::score
