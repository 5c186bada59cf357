// The batcher's two threads. The applier takes everything queued and applies
// it unsynced; the syncer takes everything applied, syncs once and answers.
// When no post comes for a moment the applier commits, so that other
// processes see the posts.
#include "server/score/post_batcher.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace lw::score {
namespace {

constexpr auto kQuietCommit = std::chrono::milliseconds(100);

}  // namespace

PostBatcher::PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit)
    : store_(store), maxBatch_(maxBatch < 1 ? 1 : maxBatch), afterCommit_(std::move(afterCommit)),
      applier_([this] { Apply(); }), syncer_([this] { Sync(); }) {}

PostBatcher::~PostBatcher() { Stop(); }

bool PostBatcher::Submit(ScorePost post, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back({std::move(post), std::move(done), std::nullopt});
    }
    wakeApplier_.notify_one();
    return true;
}

void PostBatcher::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeApplier_.notify_one();
    if (applier_.joinable()) applier_.join();
    if (syncer_.joinable()) syncer_.join();
}

void PostBatcher::Apply() {
    std::vector<Pending> batch;
    std::vector<ScorePost> posts;
    bool uncommitted = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] { return stopping_ || !queue_.empty(); };
            if (uncommitted && !wakeApplier_.wait_for(lock, kQuietCommit, ready)) {
                lock.unlock();
                try {
                    store_.CommitPosts();
                } catch (const std::runtime_error& e) {
                    std::fprintf(stderr, "laneway-score: commit failed: %s\n", e.what());
                }
                uncommitted = false;
                continue;
            }
            wakeApplier_.wait(lock, ready);
            if (queue_.empty()) {
                applierDone_ = true;
                wakeSyncer_.notify_one();
                return;
            }
            const std::size_t count = std::min(queue_.size(), maxBatch_);
            batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + count));
            queue_.erase(queue_.begin(), queue_.begin() + count);
        }
        posts.clear();
        for (Pending& pending : batch) posts.push_back(std::move(pending.post));
        std::vector<PostOutcome> outcomes;
        try {
            outcomes = store_.ApplyPostsUnsynced(posts);
            uncommitted = true;
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: batch of %zu posts failed: %s\n", posts.size(), e.what());
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i) batch[i].outcome = outcomes[i];
        {
            std::lock_guard lock(mutex_);
            std::move(batch.begin(), batch.end(), std::back_inserter(applied_));
        }
        batch.clear();
        wakeSyncer_.notify_one();
    }
}

void PostBatcher::Sync() {
    std::vector<Pending> synced;
    std::vector<Done> dones;
    std::vector<std::optional<PostOutcome>> outcomes;
    std::size_t lastGroup = 0;
    auto lastSync = std::chrono::steady_clock::duration::zero();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Clients just answered send their next posts at once: wait for
            // as many new posts as the last sync answered, for at most half a
            // sync, so that they share the next sync with the posts already
            // waiting instead of the two groups taking turns.
            const std::size_t waiting = applied_.size();
            wakeSyncer_.wait_for(lock, lastSync / 2,
                                 [&] { return applierDone_ || applied_.size() >= waiting + lastGroup; });
            wakeSyncer_.wait(lock, [this] { return applierDone_ || !applied_.empty(); });
            if (applied_.empty()) return;
            synced.swap(applied_);
        }
        bool durable = true;
        const auto begin = std::chrono::steady_clock::now();
        try {
            store_.SyncPosts();
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: sync of %zu posts failed: %s\n", synced.size(), e.what());
            durable = false;
        }
        lastSync = std::chrono::steady_clock::now() - begin;
        lastGroup = synced.size();
        dones.clear();
        outcomes.clear();
        for (Pending& pending : synced) {
            dones.push_back(std::move(pending.done));
            outcomes.push_back(durable ? pending.outcome : std::nullopt);
        }
        synced.clear();
        if (std::any_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.has_value(); })) afterCommit_();
        for (std::size_t i = 0; i < dones.size(); ++i) dones[i](outcomes[i]);
    }
}

}  // namespace lw::score
