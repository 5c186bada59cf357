// The batcher's writer thread: take everything queued, commit it as one
// transaction, then acknowledge each post.
#include "server/score/post_batcher.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace lw::score {

PostBatcher::PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit)
    : store_(store), maxBatch_(maxBatch < 1 ? 1 : maxBatch), afterCommit_(std::move(afterCommit)),
      thread_([this] { Run(); }) {}

PostBatcher::~PostBatcher() { Stop(); }

bool PostBatcher::Submit(ScorePost post, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back({std::move(post), std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void PostBatcher::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void PostBatcher::Run() {
    std::vector<Pending> batch;
    std::vector<ScorePost> posts;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            const std::size_t count = std::min(queue_.size(), maxBatch_);
            batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + count));
            queue_.erase(queue_.begin(), queue_.begin() + count);
        }
        posts.clear();
        for (Pending& pending : batch) posts.push_back(std::move(pending.post));
        std::vector<PostOutcome> outcomes;
        try {
            outcomes = store_.ApplyPosts(posts);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "laneway-score: batch of %zu posts failed: %s\n", posts.size(), e.what());
        }
        if (!outcomes.empty()) afterCommit_();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i].done(outcomes.empty() ? std::nullopt : std::optional(outcomes[i]));
        }
        batch.clear();
    }
}

}  // namespace lw::score
