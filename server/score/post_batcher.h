// Gathers the posts that arrive while earlier ones are applied and synced,
// so that many concurrent posts share one disk sync. One thread applies
// batches, each into a stripe of the store's journal that is not syncing;
// each stripe has a thread that syncs it, so a batch never has to wait for
// the sync that was running when it was applied.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/score/score_store.h"

namespace lw::score {

class PostBatcher {
public:
    // Called on a syncing thread once the post is on disk, or with nothing
    // when its batch failed.
    using Done = std::function<void(std::optional<PostOutcome>)>;

    // `afterCommit` runs after each synced group of batches, before any Done.
    PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit);
    ~PostBatcher();
    PostBatcher(const PostBatcher&) = delete;
    PostBatcher& operator=(const PostBatcher&) = delete;

    // False, and `done` is never called, once Stop() has begun.
    bool Submit(ScorePost post, Done done);
    // Applies and syncs what is queued, then ends every thread.
    void Stop();

private:
    struct Pending {
        ScorePost post;
        Done done;
        std::optional<PostOutcome> outcome;
    };
    // One applied batch. It is answered once its stripe has synced and so
    // has every batch applied before it: only then does a crash keep it.
    struct Batch {
        std::vector<Pending> posts;
        bool synced = false;
        bool durable = false;
    };
    using BatchHandle = std::shared_ptr<Batch>;

    void Apply();
    void Sync(std::size_t stripe);
    // Takes the synced batches at the front of the applied order.
    std::vector<BatchHandle> TakeAnswerable();
    void Answer(const std::vector<BatchHandle>& batches);

    ScoreStore& store_;
    std::size_t maxBatch_;
    std::function<void()> afterCommit_;
    std::mutex mutex_;
    std::condition_variable wakeApplier_;
    std::vector<Pending> queue_;      // waiting to be applied
    std::deque<BatchHandle> applied_;  // in the order applied, until answered
    std::vector<bool> busy_;           // per stripe: a batch is applied into it or syncing
    std::vector<std::vector<BatchHandle>> toSync_;  // per stripe: the group its thread syncs next
    std::unique_ptr<std::condition_variable[]> wakeSyncer_;
    // Clients just answered send their next posts at once. A group of
    // batches, applied as its posts come, waits until as many posts came as
    // were answered since the last group went and no other stripe is
    // syncing, for at most one sync: the posts then share one sync instead of
    // two groups taking turns on a disk that flushes one at a time. A disk
    // that flushes side by side syncs what is late at once.
    std::size_t returning_ = 0;  // answered, their next posts not yet seen
    std::size_t arrived_ = 0;    // since the last group went
    std::chrono::steady_clock::time_point gatherUntil_;
    std::chrono::steady_clock::duration lastSync_{};
    bool stopping_ = false;
    bool applierDone_ = false;
    std::thread applier_;
    std::vector<std::thread> syncers_;
};

}  // namespace lw::score
