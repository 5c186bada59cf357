// Gathers the posts that arrive while earlier ones are applied and synced,
// so that many concurrent posts share one disk sync. One thread applies
// batches, another syncs them: the next batch applies during the sync.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/score/score_store.h"

namespace lw::score {

class PostBatcher {
public:
    // Called on the syncing thread once the post is on disk, or with nothing
    // when its batch failed.
    using Done = std::function<void(std::optional<PostOutcome>)>;

    // `afterCommit` runs after each synced group of batches, before any Done.
    PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit);
    ~PostBatcher();
    PostBatcher(const PostBatcher&) = delete;
    PostBatcher& operator=(const PostBatcher&) = delete;

    // False, and `done` is never called, once Stop() has begun.
    bool Submit(ScorePost post, Done done);
    // Applies and syncs what is queued, then ends both threads.
    void Stop();

private:
    struct Pending {
        ScorePost post;
        Done done;
        std::optional<PostOutcome> outcome;
    };

    void Apply();
    void Sync();

    ScoreStore& store_;
    std::size_t maxBatch_;
    std::function<void()> afterCommit_;
    std::mutex mutex_;
    std::condition_variable wakeApplier_;
    std::condition_variable wakeSyncer_;
    std::vector<Pending> queue_;    // waiting to be applied
    std::vector<Pending> applied_;  // waiting for a sync
    bool stopping_ = false;
    bool applierDone_ = false;
    std::thread applier_;
    std::thread syncer_;
};

}  // namespace lw::score
