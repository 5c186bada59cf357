// An append-only file of applied post batches, synced before their posts are
// answered: a few hundred bytes per post on disk instead of the database
// pages each post touches. The database commits rarely; the journal holds
// what it has not committed yet and is replayed when the store opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/score/records.h"

namespace lw::score {

struct JournalBatch {
    std::int64_t now = 0;  // the clock the batch was applied with
    std::vector<ScorePost> posts;
};

class PostJournal {
public:
    // Opens or creates `file` and locks it while open. Nothing when another
    // process holds it; throws std::runtime_error when it cannot be opened.
    static std::unique_ptr<PostJournal> Open(const std::filesystem::path& file);
    ~PostJournal();
    PostJournal(const PostJournal&) = delete;
    PostJournal& operator=(const PostJournal&) = delete;

    // The generation the file was started with (0 for a new or unreadable
    // file) and its whole batches, up to the first torn or corrupt one.
    std::uint64_t Generation() const { return generation_; }
    std::vector<JournalBatch> ReadBatches() const;

    // Writes one batch without syncing it. Throws std::runtime_error.
    void Append(std::int64_t now, const std::vector<ScorePost>& posts);
    // Makes every appended batch durable; may run beside Append on another
    // thread. Throws std::runtime_error.
    void Sync() const;
    // Empties the file and starts `generation`, once the database holds
    // every batch of the previous one.
    void Restart(std::uint64_t generation);
    std::uint64_t Bytes() const { return bytes_; }
    const std::filesystem::path& File() const { return file_; }

private:
    PostJournal(int fd, std::filesystem::path file);

    int fd_ = -1;
    std::filesystem::path file_;
    std::uint64_t generation_ = 0;
    std::uint64_t bytes_ = 0;
};

}  // namespace lw::score
