// The batcher's threads. The applier applies what is queued, unsynced, into
// the stripe of the next group as it comes and hands the group to the
// stripe's thread once gathered; that thread syncs it and answers what the
// sync made safe to answer. When no post comes for a
// moment the applier commits, so that other processes see the posts.
#include "server/score/post_batcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace lw::score {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietCommit = std::chrono::milliseconds(100);

}  // namespace

PostBatcher::PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit)
    : store_(store), maxBatch_(maxBatch < 1 ? 1 : maxBatch), afterCommit_(std::move(afterCommit)),
      busy_(std::max<std::size_t>(store.PostStripes(), 1), false), toSync_(busy_.size()),
      wakeSyncer_(new std::condition_variable[busy_.size()]) {
    for (std::size_t stripe = 0; stripe < busy_.size(); ++stripe) syncers_.emplace_back([this, stripe] { Sync(stripe); });
    applier_ = std::thread([this] { Apply(); });
}

PostBatcher::~PostBatcher() { Stop(); }

bool PostBatcher::Submit(ScorePost post, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        ++arrived_;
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
    for (std::thread& syncer : syncers_) {
        if (syncer.joinable()) syncer.join();
    }
}

void PostBatcher::Apply() {
    std::vector<ScorePost> posts;
    bool uncommitted = false;
    std::optional<std::size_t> open;  // the stripe the next group is applied into
    std::vector<BatchHandle> group;   // applied into it, its sync not begun
    // All of these run with the mutex held.
    const auto free = [this] { return std::find(busy_.begin(), busy_.end(), false) != busy_.end(); };
    const auto syncing = [&] {
        for (std::size_t i = 0; i < busy_.size(); ++i) {
            if (busy_[i] && i != open) return true;
        }
        return false;
    };
    const auto gathered = [&] {
        return stopping_ || (arrived_ >= returning_ && !syncing()) || Clock::now() >= gatherUntil_;
    };
    const auto canApply = [&] { return !queue_.empty() && (open || free()); };
    const auto canSend = [&] { return !group.empty() && gathered(); };
    const auto send = [&] {
        returning_ -= std::min(returning_, arrived_);
        arrived_ = 0;
        toSync_[*open] = std::move(group);
        group.clear();
        wakeSyncer_[*open].notify_one();
        open.reset();
    };
    for (;;) {
        auto batch = std::make_shared<Batch>();
        {
            std::unique_lock lock(mutex_);
            std::optional<Clock::time_point> quietUntil;
            while (!canApply() && !canSend()) {
                if (stopping_ && queue_.empty() && group.empty()) {
                    applierDone_ = true;
                    for (std::size_t i = 0; i < busy_.size(); ++i) wakeSyncer_[i].notify_one();
                    return;
                }
                if (!group.empty()) {
                    wakeApplier_.wait_until(lock, gatherUntil_);
                } else if (uncommitted && queue_.empty()) {
                    if (!quietUntil) quietUntil = Clock::now() + kQuietCommit;
                    if (wakeApplier_.wait_until(lock, *quietUntil) == std::cv_status::timeout && queue_.empty()) {
                        lock.unlock();
                        try {
                            store_.CommitPosts();
                        } catch (const std::runtime_error& e) {
                            std::fprintf(stderr, "laneway-score: commit failed: %s\n", e.what());
                        }
                        uncommitted = false;
                        lock.lock();
                    }
                } else {
                    wakeApplier_.wait(lock);
                }
            }
            if (!canApply()) {
                send();
                continue;
            }
            if (!open) {
                open = static_cast<std::size_t>(std::find(busy_.begin(), busy_.end(), false) - busy_.begin());
                busy_[*open] = true;
                gatherUntil_ = Clock::now() + lastSync_;
            }
            const std::size_t count = std::min(queue_.size(), maxBatch_);
            batch->posts.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + count));
            queue_.erase(queue_.begin(), queue_.begin() + count);
        }
        posts.clear();
        for (Pending& pending : batch->posts) posts.push_back(std::move(pending.post));
        std::vector<PostOutcome> outcomes;
        try {
            outcomes = store_.ApplyPostsUnsynced(posts, *open);
            uncommitted = true;
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: batch of %zu posts failed: %s\n", posts.size(), e.what());
        }
        if (outcomes.empty()) {
            // Nothing of it was applied: no later batch depends on it.
            if (group.empty()) {
                std::lock_guard lock(mutex_);
                busy_[*open] = false;
                open.reset();
            }
            for (Pending& pending : batch->posts) pending.done(std::nullopt);
            continue;
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i) batch->posts[i].outcome = outcomes[i];
        group.push_back(batch);
        std::lock_guard lock(mutex_);
        applied_.push_back(std::move(batch));
        // Posts that came while this batch applied wait for the next group.
        if (gathered()) send();
    }
}

void PostBatcher::Sync(std::size_t stripe) {
    for (;;) {
        std::vector<BatchHandle> group;
        {
            std::unique_lock lock(mutex_);
            wakeSyncer_[stripe].wait(lock, [&] { return applierDone_ || !toSync_[stripe].empty(); });
            if (toSync_[stripe].empty()) return;
            group.swap(toSync_[stripe]);
        }
        bool durable = true;
        const Clock::time_point begin = Clock::now();
        try {
            store_.SyncPosts(stripe);
        } catch (const std::runtime_error& e) {
            // The database's own commit makes every applied post durable,
            // this group's and those of the batches waiting behind it.
            std::fprintf(stderr, "laneway-score: sync of stripe %zu failed: %s\n", stripe, e.what());
            try {
                store_.CommitPosts();
            } catch (const std::runtime_error& commit) {
                std::fprintf(stderr, "laneway-score: commit failed: %s\n", commit.what());
                durable = false;
            }
        }
        std::vector<BatchHandle> answerable;
        {
            std::lock_guard lock(mutex_);
            for (const BatchHandle& batch : group) {
                batch->synced = true;
                batch->durable = durable;
            }
            busy_[stripe] = false;
            lastSync_ = Clock::now() - begin;
            answerable = TakeAnswerable();
            for (const BatchHandle& answered : answerable) returning_ += answered->posts.size();
        }
        wakeApplier_.notify_one();
        Answer(answerable);
    }
}

std::vector<PostBatcher::BatchHandle> PostBatcher::TakeAnswerable() {
    std::vector<BatchHandle> answerable;
    while (!applied_.empty() && applied_.front()->synced) {
        answerable.push_back(std::move(applied_.front()));
        applied_.pop_front();
    }
    return answerable;
}

void PostBatcher::Answer(const std::vector<BatchHandle>& batches) {
    if (std::any_of(batches.begin(), batches.end(), [](const BatchHandle& b) { return b->durable; })) afterCommit_();
    for (const BatchHandle& batch : batches) {
        for (Pending& pending : batch->posts) pending.done(batch->durable ? pending.outcome : std::nullopt);
    }
}

}  // namespace lw::score
