// Turns concurrent posts into journaled batches, so that many posts share one
// disk sync. Each stripe of the store's journal has a thread: a free one takes
// every waiting post at once, journals them as one batch and syncs it, so a
// post never waits for another batch's sync to begin its own. One thread
// applies the journaled batches, in their order, beside those syncs. With a
// store that keeps no journal that thread takes the waiting posts itself.
#pragma once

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
    // Called once the post is on disk and applied, or with nothing when its
    // batch failed; on the thread that finished the batch last.
    using Done = std::function<void(std::optional<PostOutcome>)>;

    // `afterCommit` runs after each group of batches made durable, before any Done.
    PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit);
    ~PostBatcher();
    PostBatcher(const PostBatcher&) = delete;
    PostBatcher& operator=(const PostBatcher&) = delete;

    // False, and `done` is never called, once Stop() has begun.
    bool Submit(ScorePost post, Done done);
    // Journals, syncs and applies what is queued, then ends every thread.
    void Stop();

private:
    struct Batch {
        std::vector<ScorePost> posts;
        std::vector<Done> dones;
        JournalMark mark;
        std::vector<PostOutcome> outcomes;  // empty when the apply failed
        bool synced = false;
        bool syncFailed = false;
        bool applied = false;
    };
    using BatchHandle = std::shared_ptr<Batch>;

    void Journal(std::size_t stripe);
    void Apply();
    // Moves up to maxBatch_ queued posts into `batch`; the mutex is held.
    void TakeQueued(Batch& batch);
    // Takes the batches at the front of the journaled order that are synced
    // and applied: a crash keeps each of them and all before it.
    std::vector<BatchHandle> TakeAnswerable();
    void Answer(const std::vector<BatchHandle>& batches);

    ScoreStore& store_;
    std::size_t maxBatch_;
    std::function<void()> afterCommit_;
    std::mutex journalOrder_;  // held from a batch's journaling until it is in line; taken before mutex_
    std::mutex mutex_;
    std::condition_variable wakeJournal_;
    std::condition_variable wakeApplier_;
    std::vector<Done> dones_;  // waiting to be journaled, beside their posts
    std::vector<ScorePost> queue_;
    std::deque<BatchHandle> journaled_;  // in the journal's order, until answered
    std::deque<BatchHandle> toApply_;
    std::vector<BatchHandle> toAnswer_;  // answerable once applied, for a stripe thread to answer
    std::size_t idle_ = 0;        // stripe threads waiting for posts
    std::size_t journaling_ = 0;  // stripe threads between taking posts and handing their batch on
    bool stopping_ = false;
    std::thread applier_;
    std::vector<std::thread> stripes_;
};

}  // namespace lw::score
