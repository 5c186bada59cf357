// Gathers the posts that arrive while a commit is running and applies them in
// the next transaction, so that many concurrent posts share one disk sync.
#pragma once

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
    // Called on the batcher's thread after the post's batch committed, or
    // with nothing when the batch failed.
    using Done = std::function<void(std::optional<PostOutcome>)>;

    // `afterCommit` runs after each committed batch, before any Done.
    PostBatcher(ScoreStore& store, std::size_t maxBatch, std::function<void()> afterCommit);
    ~PostBatcher();
    PostBatcher(const PostBatcher&) = delete;
    PostBatcher& operator=(const PostBatcher&) = delete;

    // False, and `done` is never called, once Stop() has begun.
    bool Submit(ScorePost post, Done done);
    // Applies what is queued, then ends the thread.
    void Stop();

private:
    struct Pending {
        ScorePost post;
        Done done;
    };

    void Run();

    ScoreStore& store_;
    std::size_t maxBatch_;
    std::function<void()> afterCommit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lw::score
