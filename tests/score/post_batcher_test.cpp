// The batcher answers a post only after a sync that began once the post was
// journaled, once it is applied, and only once every post journaled before
// it is on disk too; it syncs a batch at once in a stripe of its own while
// another stripe syncs, falls back to a commit when a sync fails, and answers
// nothing as done when the journal write, the apply or both the sync and the
// commit failed.
#include "server/score/post_batcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace lw::score {
namespace {

// A store of two stripes whose syncs wait until the test lets them finish.
class GatedStore final : public ScoreStore {
public:
    static constexpr std::size_t kStripes = 2;

    std::size_t PostStripes() const override { return kStripes; }
    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
        return ApplyJournaled(posts, JournalPosts(posts, 0));
    }

    JournalMark JournalPosts(const std::vector<ScorePost>& posts, std::size_t stripe) override {
        std::lock_guard lock(mutex);
        if (posts.front().idUser == "unwritable") throw std::runtime_error("the journal is full");
        for (const ScorePost& post : posts) {
            order.push_back(post.idUser);
            unsynced[stripe].push_back(post.idUser);
        }
        return {journaled++, 0};
    }

    std::vector<PostOutcome> ApplyJournaled(const std::vector<ScorePost>& posts, JournalMark mark) override {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !holdApplies; });
        EXPECT_EQ(mark.sequence, applied) << "batches apply in the order they were journaled";
        applied = mark.sequence + 1;
        if (posts.front().idUser == "bad") throw std::runtime_error("refused by the database");
        return std::vector<PostOutcome>(posts.size(), PostOutcome::Stored);
    }

    void SyncPosts(std::size_t stripe) override {
        std::unique_lock lock(mutex);
        const std::vector<std::string> covered = std::move(unsynced[stripe]);
        unsynced[stripe].clear();
        syncing[stripe] = true;
        ++syncsStarted;
        changed.notify_all();
        changed.wait(lock, [&] { return gate[stripe].has_value(); });
        const Gate how = *gate[stripe];
        gate[stripe].reset();
        syncing[stripe] = false;
        ++syncsEnded;
        changed.notify_all();
        if (how != Gate::Pass) throw std::runtime_error("sync failed");
        durable.insert(covered.begin(), covered.end());
    }

    void CommitPosts() override {
        std::lock_guard lock(mutex);
        if (failCommit) throw std::runtime_error("commit failed");
        durable.insert(order.begin(), order.end());
    }

    std::vector<ScoreRow> Ranked(ListKind, std::string_view, int) override { return {}; }

    enum class Gate { Pass, FailSync, FailSyncAndCommit };
    void Release(std::size_t stripe, Gate how = Gate::Pass) {
        std::lock_guard lock(mutex);
        gate[stripe] = how;
        failCommit = how == Gate::FailSyncAndCommit;
        changed.notify_all();
    }
    template <typename Predicate>
    void WaitFor(Predicate predicate) {
        std::unique_lock lock(mutex);
        changed.wait(lock, predicate);
    }
    std::size_t Syncing() {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::find(syncing, syncing + kStripes, true) - syncing);
    }
    // Whether every post applied up to `id`'s last post is durable.
    bool DurableThrough(const std::string& id) {
        std::lock_guard lock(mutex);
        const auto last = std::find(order.rbegin(), order.rend(), id);
        return last != order.rend() &&
               std::all_of(last, order.rend(), [&](const std::string& earlier) { return durable.count(earlier) > 0; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> order;
    std::vector<std::string> unsynced[kStripes];
    std::set<std::string> durable;
    bool syncing[kStripes] = {};
    std::optional<Gate> gate[kStripes];
    bool failCommit = false;
    int syncsStarted = 0;
    int syncsEnded = 0;
    bool holdApplies = false;
    std::uint64_t journaled = 0;
    std::uint64_t applied = 0;
};

ScorePost Post(const std::string& id) {
    ScorePost post;
    post.idUser = id;
    return post;
}

TEST(PostBatcherTest, AnswersOnlyOnceThePostAndEveryEarlierOneAreOnDisk) {
    GatedStore store;
    std::atomic<int> commits{0};
    PostBatcher batcher(store, 64, [&] { ++commits; });
    std::mutex answersMutex;
    // By id: batches answered by different threads may come in either order.
    std::map<std::string, std::optional<PostOutcome>> answers;
    const auto submit = [&](const std::string& id) {
        batcher.Submit(Post(id), [&, id](std::optional<PostOutcome> outcome) {
            EXPECT_TRUE(!outcome || store.DurableThrough(id)) << id << " answered before it or an earlier post was on disk";
            std::lock_guard lock(answersMutex);
            EXPECT_TRUE(answers.emplace(id, outcome).second) << id << " answered twice";
        });
    };
    const auto answered = [&] {
        std::lock_guard lock(answersMutex);
        return answers.size();
    };
    const auto waitAnswered = [&](std::size_t count) {
        while (answered() < count) std::this_thread::yield();
    };
    using Gate = GatedStore::Gate;

    submit("first");
    store.WaitFor([&] { return store.syncsStarted == 1; });
    const std::size_t firstStripe = store.Syncing();
    submit("second");  // applied into the other stripe, whose sync starts at once
    store.WaitFor([&] { return store.syncsStarted == 2; });
    store.Release(1 - firstStripe);
    submit("third");  // takes the stripe the second post has just left
    store.WaitFor([&] { return store.syncsStarted == 3; });
    EXPECT_EQ(answered(), 0u) << "the second post waits for the first one's sync";
    store.Release(firstStripe);
    waitAnswered(2);

    store.Release(store.Syncing(), Gate::FailSync);  // the third post's sync fails, a commit saves it
    waitAnswered(3);
    const int durableGroups = commits;
    submit("fourth");
    store.WaitFor([&] { return store.syncsStarted == 4; });
    store.Release(store.Syncing(), Gate::FailSyncAndCommit);
    waitAnswered(4);
    submit("bad");  // its apply fails
    store.WaitFor([&] { return store.syncsStarted == 5; });
    store.Release(store.Syncing());
    waitAnswered(5);
    submit("unwritable");  // not journaled: no sync
    waitAnswered(6);
    batcher.Stop();

    std::lock_guard lock(answersMutex);
    const std::map<std::string, std::optional<PostOutcome>> expected = {
        {"first", PostOutcome::Stored}, {"second", PostOutcome::Stored}, {"third", PostOutcome::Stored},
        {"fourth", std::nullopt},       {"bad", std::nullopt},         {"unwritable", std::nullopt},
    };
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(commits, durableGroups) << "only groups that made posts durable count as commits";
    EXPECT_EQ(store.syncsStarted, 5);
}

TEST(PostBatcherTest, APostSyncedBeforeItsBatchAppliedWaitsForTheApply) {
    GatedStore store;
    {
        std::lock_guard lock(store.mutex);
        store.holdApplies = true;
    }
    PostBatcher batcher(store, 64, [] {});
    std::atomic<bool> answered{false};
    batcher.Submit(Post("slow"), [&](std::optional<PostOutcome> outcome) {
        EXPECT_EQ(outcome, PostOutcome::Stored);
        answered = true;
    });
    store.WaitFor([&] { return store.syncsStarted == 1; });
    store.Release(store.Syncing());
    store.WaitFor([&] { return store.syncsEnded == 1; });
    EXPECT_FALSE(answered) << "its outcome is not known yet";
    {
        std::lock_guard lock(store.mutex);
        store.holdApplies = false;
        store.changed.notify_all();
    }
    batcher.Stop();
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace lw::score
