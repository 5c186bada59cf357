// Applied post batches kept on disk until the database commits them: a few
// hundred bytes per post instead of the database pages each post touches.
// The journal is split over stripe files that sync independently, so a batch
// never waits for another batch's sync before its own can start.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/score/records.h"

namespace lw::score {

// A store journal's stripes: a batch finds one free at once unless this many
// are syncing, on a disk that runs syncs side by side. Each has a thread;
// more of them wake and contend more than they save.
inline constexpr std::size_t kPostJournalStripes = 8;

struct JournalBatch {
    std::uint64_t sequence = 0;  // the order batches were appended in, over all stripes
    std::int64_t now = 0;        // the clock the batch applies with
    std::vector<ScorePost> posts;
};

class PostJournal {
public:
    // Opens or creates the stripe files "<base>.0" … "<base>.<stripes - 1>"
    // and locks them while open. Nothing when another process holds one;
    // throws std::runtime_error when one cannot be opened or was written by
    // another version of the journal.
    static std::unique_ptr<PostJournal> Open(const std::filesystem::path& base, std::size_t stripes);
    ~PostJournal();
    PostJournal(const PostJournal&) = delete;
    PostJournal& operator=(const PostJournal&) = delete;

    std::size_t Stripes() const { return stripes_.size(); }
    std::vector<std::filesystem::path> Files() const;

    // The whole batches from sequence `first` on, over all stripes, in the
    // order they were appended; each stripe's are read up to its first torn
    // or corrupt one. A batch whose stripe had not synced may be missing
    // between them.
    std::vector<JournalBatch> ReadBatches(std::uint64_t first) const;

    // Writes one batch into `stripe` without syncing it and returns its
    // sequence number. Throws std::runtime_error.
    std::uint64_t Append(std::size_t stripe, std::int64_t now, const std::vector<ScorePost>& posts);
    // Makes every batch appended to `stripe` durable; may run beside Append
    // into other stripes and beside their syncs. Throws std::runtime_error.
    void Sync(std::size_t stripe) const;
    // The database holds every batch below sequence `first` now: a stripe
    // that holds only such batches is written over from its start.
    void Forget(std::uint64_t first);
    // The sequence number the next batch gets.
    std::uint64_t Next() const { return nextSequence_; }
    // Appended since the last Forget, over all stripes; may be read beside Append.
    std::uint64_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }

private:
    struct Stripe {
        int fd = -1;
        std::filesystem::path file;
        std::uint64_t end = 0;        // where the next batch goes
        std::uint64_t allocated = 0;  // bytes written to the file, zeros past `end`
        std::uint64_t next = 0;       // above the sequence of every batch it holds
    };

    explicit PostJournal(std::vector<Stripe> stripes);
    void Grow(Stripe& stripe, std::uint64_t target);  // writes zeros up to `target` bytes

    std::vector<Stripe> stripes_;
    std::uint64_t forgotten_ = 0;  // batches below it are in the database
    std::uint64_t nextSequence_ = 0;
    std::atomic<std::uint64_t> bytes_ = 0;
};

}  // namespace lw::score
