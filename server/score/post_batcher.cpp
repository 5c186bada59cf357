// The batcher's threads. A stripe thread journals what is queued as one batch,
// syncs it and answers what its sync made safe to answer; the applier applies
// the batches in the journal's order, and what its apply made safe to answer
// an idle stripe thread answers (or the applier itself, when none is idle).
// When no post comes for a moment the applier commits, so that other
// processes see the posts.
#include "server/score/post_batcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace lw::score {
namespace {

constexpr auto kQuietCommit = std::chrono::milliseconds(100);

}  // namespace

PostBatcher::PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit)
    : store_(store), maxBatch_(maxBatch < 1 ? 1 : maxBatch), afterCommit_(std::move(afterCommit)) {
    for (std::size_t stripe = 0; stripe < store.PostStripes(); ++stripe) {
        stripes_.emplace_back([this, stripe] { Journal(stripe); });
    }
    applier_ = std::thread([this] { Apply(); });
}

PostBatcher::~PostBatcher() { Stop(); }

bool PostBatcher::Submit(ScorePost post, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(post));
        dones_.push_back(std::move(done));
    }
    wakeJournal_.notify_one();
    if (stripes_.empty()) wakeApplier_.notify_one();
    return true;
}

void PostBatcher::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeJournal_.notify_all();
    wakeApplier_.notify_one();
    for (std::thread& stripe : stripes_) {
        if (stripe.joinable()) stripe.join();
    }
    if (applier_.joinable()) applier_.join();
}

void PostBatcher::Journal(std::size_t stripe) {
    for (;;) {
        auto batch = std::make_shared<Batch>();
        bool more = false;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wakeJournal_.wait(lock, [&] { return stopping_ || !queue_.empty() || !toAnswer_.empty(); });
            --idle_;
            if (!toAnswer_.empty()) {
                const std::vector<BatchHandle> answerable(toAnswer_.begin(), toAnswer_.end());
                toAnswer_.clear();
                lock.unlock();
                Answer(answerable);
                continue;
            }
            if (queue_.empty()) return;
            TakeQueued(*batch);
            ++journaling_;
            more = !queue_.empty();
        }
        // Posts still waiting go to another free stripe at once.
        if (more) wakeJournal_.notify_one();
        bool journaled = true;
        {
            std::lock_guard order(journalOrder_);
            try {
                batch->mark = store_.JournalPosts(batch->posts, stripe);
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "laneway-score: journaling %zu posts failed: %s\n", batch->posts.size(), e.what());
                journaled = false;
            }
            std::lock_guard lock(mutex_);
            --journaling_;
            if (journaled) {
                journaled_.push_back(batch);
                toApply_.push_back(batch);
            }
        }
        wakeApplier_.notify_one();
        if (!journaled) {
            // Nothing of it is in the journal: no later batch depends on it.
            for (const Done& done : batch->dones) done(std::nullopt);
            continue;
        }
        bool failed = false;
        try {
            store_.SyncPosts(stripe);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: sync of stripe %zu failed: %s\n", stripe, e.what());
            failed = true;
        }
        std::vector<BatchHandle> answerable;
        {
            std::lock_guard lock(mutex_);
            batch->synced = true;
            batch->syncFailed = failed;
            answerable = TakeAnswerable();
        }
        Answer(answerable);
    }
}

void PostBatcher::Apply() {
    bool uncommitted = false;
    std::vector<BatchHandle> batches;
    for (;;) {
        batches.clear();
        {
            std::unique_lock lock(mutex_);
            const auto ready = [&] {
                if (stripes_.empty()) return !queue_.empty() || stopping_;
                return !toApply_.empty() || (stopping_ && queue_.empty() && journaling_ == 0);
            };
            if (uncommitted && !ready()) {
                if (!wakeApplier_.wait_for(lock, kQuietCommit, ready)) {
                    lock.unlock();
                    try {
                        store_.CommitPosts();
                    } catch (const std::runtime_error& e) {
                        std::fprintf(stderr, "laneway-score: commit failed: %s\n", e.what());
                    }
                    uncommitted = false;
                    continue;
                }
            }
            wakeApplier_.wait(lock, ready);
            if (stripes_.empty() && !queue_.empty()) {
                // A store without a journal: the apply makes the batch durable.
                auto batch = std::make_shared<Batch>();
                TakeQueued(*batch);
                batch->synced = true;
                journaled_.push_back(batch);
                toApply_.push_back(batch);
            }
            if (toApply_.empty()) return;
            // All that waits, in one go: what the lock and the answers cost
            // is paid once for them all.
            batches.assign(std::make_move_iterator(toApply_.begin()), std::make_move_iterator(toApply_.end()));
            toApply_.clear();
        }
        for (const BatchHandle& batch : batches) {
            try {
                batch->outcomes = store_.ApplyJournaled(batch->posts, batch->mark);
                uncommitted = true;
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "laneway-score: batch of %zu posts failed: %s\n", batch->posts.size(), e.what());
            }
        }
        std::vector<BatchHandle> answerable;
        bool handOn = false;
        {
            std::lock_guard lock(mutex_);
            for (const BatchHandle& batch : batches) batch->applied = true;
            answerable = TakeAnswerable();
            // The applier goes on applying while an idle stripe thread answers.
            handOn = !answerable.empty() && idle_ > 0 && !stopping_;
            if (handOn) {
                toAnswer_.insert(toAnswer_.end(), answerable.begin(), answerable.end());
                answerable.clear();
            }
        }
        if (handOn) wakeJournal_.notify_one();
        Answer(answerable);
    }
}

void PostBatcher::TakeQueued(Batch& batch) {
    const std::size_t count = std::min(queue_.size(), maxBatch_);
    batch.posts.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + count));
    batch.dones.assign(std::make_move_iterator(dones_.begin()), std::make_move_iterator(dones_.begin() + count));
    queue_.erase(queue_.begin(), queue_.begin() + count);
    dones_.erase(dones_.begin(), dones_.begin() + count);
}

std::vector<PostBatcher::BatchHandle> PostBatcher::TakeAnswerable() {
    std::vector<BatchHandle> answerable;
    while (!journaled_.empty() && journaled_.front()->synced && journaled_.front()->applied) {
        answerable.push_back(std::move(journaled_.front()));
        journaled_.pop_front();
    }
    return answerable;
}

void PostBatcher::Answer(const std::vector<BatchHandle>& batches) {
    // A batch whose sync failed is durable once the database commits it, and
    // so are those after it, which depend on it.
    std::size_t durable = batches.size();
    for (std::size_t i = 0; i < batches.size(); ++i) {
        if (!batches[i]->syncFailed) continue;
        try {
            store_.CommitPosts();
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: commit failed: %s\n", e.what());
            durable = i;
        }
        break;
    }
    const auto stored = [&](std::size_t i) { return i < durable && !batches[i]->outcomes.empty(); };
    bool any = false;
    for (std::size_t i = 0; i < batches.size(); ++i) any = any || stored(i);
    if (any) afterCommit_();
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Batch& batch = *batches[i];
        for (std::size_t p = 0; p < batch.dones.size(); ++p) {
            batch.dones[p](stored(i) ? std::optional(batch.outcomes[p]) : std::nullopt);
        }
    }
}

}  // namespace lw::score
