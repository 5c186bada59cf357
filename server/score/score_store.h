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

// A journaled batch's place among all batches and the clock it applies with.
struct JournalMark {
    std::uint64_t sequence = 0;
    std::int64_t now = 0;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Applies `posts` in order and returns the outcome of each once they are
    // on disk and seen by other processes. A post with a key applies only if
    // no stored post of its id had that key; a refused post does not store
    // its key. Throws std::runtime_error when the posts cannot be applied;
    // none of them is then applied.
    virtual std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) = 0;

    // The batcher's split of ApplyPosts, for a store that keeps a journal of
    // the posts it has not committed yet. JournalPosts writes a batch into a
    // stripe of the journal, unsynced, and tells where it stands in the order
    // of batches; SyncPosts makes what was journaled into that stripe durable
    // (stripes sync independently, beside each other and beside the other
    // calls); ApplyJournaled applies a journaled batch, called in the order
    // the batches were journaled. After a crash the durable batches apply
    // again in that order, so a batch may be answered only once it and every
    // batch journaled before it are on disk. CommitPosts lets other processes
    // see what was applied. A store without a journal has no stripes and
    // applies and commits in ApplyJournaled.
    virtual std::size_t PostStripes() const { return 0; }
    virtual JournalMark JournalPosts(const std::vector<ScorePost>& /*posts*/, std::size_t /*stripe*/) { return {}; }
    virtual void SyncPosts(std::size_t /*stripe*/) {}
    virtual std::vector<PostOutcome> ApplyJournaled(const std::vector<ScorePost>& posts, JournalMark /*mark*/) {
        return ApplyPosts(posts);
    }
    virtual void CommitPosts() {}

    // At most `limit` rows, best first. `country` counts for country lists only.
    virtual std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) = 0;
};

// Both may be used from several threads at once; each throws
// std::runtime_error when the database cannot be opened or prepared.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::filesystem::path& file);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo);

}  // namespace lw::score
