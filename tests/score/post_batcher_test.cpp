// The batcher answers a post only after a sync that began once the post was
// applied, answers nothing as done when the apply or the sync failed, and
// applies the next batch while a sync runs.
#include "server/score/post_batcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace lw::score {
namespace {

// A store whose sync waits until the test lets it finish.
class GatedStore final : public ScoreStore {
public:
    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override { return ApplyPostsUnsynced(posts); }

    std::vector<PostOutcome> ApplyPostsUnsynced(const std::vector<ScorePost>& posts) override {
        std::lock_guard lock(mutex);
        if (posts.front().idUser == "bad") throw std::runtime_error("refused by the disk");
        applied += static_cast<int>(posts.size());
        changed.notify_all();
        return std::vector<PostOutcome>(posts.size(), PostOutcome::Stored);
    }

    void SyncPosts() override {
        std::unique_lock lock(mutex);
        const int covered = applied;
        ++syncsStarted;
        changed.notify_all();
        changed.wait(lock, [&] { return releases > 0; });
        --releases;
        if (failNextSync) {
            failNextSync = false;
            throw std::runtime_error("sync failed");
        }
        synced = covered;
    }

    std::vector<ScoreRow> Ranked(ListKind, std::string_view, int) override { return {}; }

    void Release(bool fail = false) {
        std::lock_guard lock(mutex);
        ++releases;
        failNextSync = fail;
        changed.notify_all();
    }
    template <typename Predicate>
    void WaitFor(Predicate predicate) {
        std::unique_lock lock(mutex);
        changed.wait(lock, predicate);
    }

    std::mutex mutex;
    std::condition_variable changed;
    int applied = 0;
    int synced = 0;
    int syncsStarted = 0;
    int releases = 0;
    bool failNextSync = false;
};

ScorePost Post(const std::string& id) {
    ScorePost post;
    post.idUser = id;
    return post;
}

TEST(PostBatcherTest, AnswersOnlyAfterASyncThatCoversThePost) {
    GatedStore store;
    std::atomic<int> commits{0};
    PostBatcher batcher(store, 64, [&] { ++commits; });
    std::mutex answersMutex;
    std::vector<std::pair<std::string, std::optional<PostOutcome>>> answers;
    const auto submit = [&](const std::string& id) {
        batcher.Submit(Post(id), [&, id](std::optional<PostOutcome> outcome) {
            {
                // Nothing may be answered as stored before its sync finished.
                std::lock_guard storeLock(store.mutex);
                EXPECT_TRUE(!outcome || store.synced >= 1) << id;
            }
            std::lock_guard lock(answersMutex);
            answers.emplace_back(id, outcome);
        });
    };
    const auto answered = [&] {
        std::lock_guard lock(answersMutex);
        return answers.size();
    };

    submit("first");
    store.WaitFor([&] { return store.syncsStarted == 1; });
    submit("second");  // applied while the first sync runs
    store.WaitFor([&] { return store.applied == 2; });
    EXPECT_EQ(answered(), 0u);
    store.Release();
    store.WaitFor([&] { return store.syncsStarted == 2; });
    EXPECT_EQ(store.synced, 1) << "the first sync covered the first post only";
    while (answered() < 1) std::this_thread::yield();
    EXPECT_EQ(answered(), 1u) << "the second post waits for its own sync";

    store.Release(true);  // the second post's sync fails
    while (answered() < 2) std::this_thread::yield();
    submit("bad");  // its apply fails
    store.Release();
    while (answered() < 3) std::this_thread::yield();
    batcher.Stop();

    std::lock_guard lock(answersMutex);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], std::make_pair(std::string("first"), std::optional(PostOutcome::Stored)));
    EXPECT_EQ(answers[1], std::make_pair(std::string("second"), std::optional<PostOutcome>()));
    EXPECT_EQ(answers[2], std::make_pair(std::string("bad"), std::optional<PostOutcome>()));
    EXPECT_EQ(commits, 1) << "only a sync that made posts durable counts as a commit";
}

}  // namespace
}  // namespace lw::score
