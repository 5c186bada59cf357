// Durable score posts at 64 and 512 connections (SQLite, PostgreSQL) beside
// Redis ZADD without and with an fsync per write, and the disk's own fsync
// latency, which bounds what clients that each wait for one fsync can reach.
// The stores live on the disk (TMPDIR chooses it; tmpfs is refused).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/score/bench_players.h"
#include "bench/score/closed_loop.h"
#include "server/score/http_server.h"
#include "server/score/post_journal.h"
#include "server/score/score_service.h"
#include "tests/score/loopback_http.h"
#include "tests/score/pg_cluster.h"

extern char** environ;

namespace lw::score::bench {
namespace {

constexpr long kPlayers = 100000;

std::chrono::milliseconds RunTime() {
    const char* seconds = std::getenv("BENCH_SECONDS");
    return std::chrono::milliseconds(seconds ? std::atoi(seconds) * 1000 : 5000);
}

// The folder every store writes to, made once and removed at exit.
const std::filesystem::path& Folder() {
    struct Made {
        Made() {
            path = std::filesystem::temp_directory_path() / ("laneway-post-bench-" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
        }
        ~Made() { std::filesystem::remove_all(path); }
        std::filesystem::path path;
    };
    static Made made;
    return made.path;
}

bool OnTmpfs() {
    struct statfs info{};
    return statfs(Folder().c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

std::uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    return ntohs(addr.sin_port);
}

// The store's own sync, on the same file system: a batch of 32 posts written
// into a journal stripe and synced, as each batch is before its posts are
// answered.
class SyncProbe {
public:
    SyncProbe() : journal_(PostJournal::Open(Folder() / ("sync-probe-" + std::to_string(next_++)), 1)) {
        ScorePost post;
        post.idUser = "bench12345";
        post.name = "Player 12345";
        post.avatar = "Null";
        post.country = "VN";
        post.lose = 1;
        post.postKey = std::string(24, 'k');
        batch_.assign(32, post);
    }
    ~SyncProbe() {
        for (const std::filesystem::path& file : journal_->Files()) std::filesystem::remove(file);
    }
    SyncProbe(const SyncProbe&) = delete;
    SyncProbe& operator=(const SyncProbe&) = delete;

    double SyncMs() {
        // Within the stripe's first zeros, as the store stays between commits.
        if (journal_->Bytes() > (128u << 10)) journal_->Forget(journal_->Next());
        journal_->Append(0, 0, batch_);
        const auto begin = std::chrono::steady_clock::now();
        journal_->Sync(0);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }

private:
    static inline int next_ = 0;
    std::unique_ptr<PostJournal> journal_;
    std::vector<ScorePost> batch_;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void DiskSync(benchmark::State& state) {
    if (OnTmpfs()) return state.SkipWithError("the bench folder is on tmpfs");
    SyncProbe probe;
    std::vector<double> ms;
    for (auto _ : state) ms.push_back(probe.SyncMs());
    const double median = Median(ms);
    state.counters["fsync_ms"] = median;
    state.counters["bound64_per_s"] = 64 / (median / 1000);
    state.counters["bound512_per_s"] = 512 / (median / 1000);
}

// Whether the disk runs syncs of different files side by side: N threads,
// each appending to and syncing a journal of its own, for two seconds.
// `overlap` is their syncs per second over one thread's (measured first):
// near 1, syncs take turns and posts that each wait for a sync of their own
// cannot all wait for just one.
void ParallelSync(benchmark::State& state) {
    if (OnTmpfs()) return state.SkipWithError("the bench folder is on tmpfs");
    static double oneThread = 0;
    const int threads = static_cast<int>(state.range(0));
    double perSecond = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<SyncProbe>> probes;
        for (int i = 0; i < threads; ++i) probes.push_back(std::make_unique<SyncProbe>());
        std::atomic<bool> done{false};
        std::atomic<long> syncs{0};
        std::vector<std::thread> syncers;
        const auto begin = std::chrono::steady_clock::now();
        for (auto& probe : probes) {
            syncers.emplace_back([&, p = probe.get()] {
                while (!done) {
                    p->SyncMs();
                    ++syncs;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        done = true;
        for (std::thread& syncer : syncers) syncer.join();
        perSecond = syncs / std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (threads == 1) oneThread = perSecond;
    state.counters["syncs_per_s"] = perSecond;
    state.counters["sync_ms"] = threads * 1000 / perSecond;
    if (oneThread > 0) state.counters["overlap"] = perSecond / oneThread;
}

// One closed-loop run. For a durable case the probe syncs every 20 ms beside
// the load, so the bound (connections each waiting for one sync) comes from
// the disk as it was during this very case; the machine is shared.
void Measure(benchmark::State& state, std::uint16_t port, int connections, const Protocol& protocol, bool durable) {
    LoadResult result;
    std::vector<double> ms;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread prober;
        if (durable) {
            prober = std::thread([&] {
                SyncProbe probe;
                while (!done) {
                    ms.push_back(probe.SyncMs());
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        }
        result = RunClosedLoop(port, connections, RunTime(), protocol);
        done = true;
        if (prober.joinable()) prober.join();
    }
    state.counters["posts_per_s"] = result.perSecond;
    state.counters["p50_ms"] = result.p50Ms;
    state.counters["p99_ms"] = result.p99Ms;
    state.counters["failures"] = static_cast<double>(result.failures);
    if (!durable) return;
    const double median = Median(ms);
    state.counters["fsync_ms"] = median;
    state.counters["of_bound"] = result.perSecond / (connections / (median / 1000));
}

class ScoreServer {
public:
    explicit ScoreServer(std::unique_ptr<ScoreStore> store)
        : store_(std::move(store)), service_(*store_, Offers::Parse(R"({"missionKinds": 0})"), {},
                                             [] { return std::int64_t{1}; }),
          http_(service_, Settings()) {}

    std::uint16_t Port() const { return http_.Port(); }

private:
    static HttpSettings Settings() {
        HttpSettings http = LoopbackHttp(4);
        http.maxConnections = 8192;
        http.perAddressConnections = 2048;
        return http;
    }

    std::unique_ptr<ScoreStore> store_;
    ScoreService service_;
    HttpServer http_;
};

void SqlitePosts(benchmark::State& state) {
    if (OnTmpfs()) return state.SkipWithError("the bench folder is on tmpfs");
    static const auto server = [] {
        auto store = OpenSqliteStore(Folder() / "score.db");
        SeedBenchPlayers(*store, kPlayers);
        return std::make_unique<ScoreServer>(std::move(store));
    }();
    Measure(state, server->Port(), static_cast<int>(state.range(0)), ScorePosts(kPlayers), true);
}

// The ceiling the HTTP front and the batcher leave: posts into a store that
// keeps nothing and syncs at once.
void NoStorePosts(benchmark::State& state) {
    struct NoStore final : ScoreStore {
        std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
            return std::vector<PostOutcome>(posts.size(), PostOutcome::Stored);
        }
        std::vector<ScoreRow> Ranked(ListKind, std::string_view, int) override { return {}; }
    };
    static const auto server = std::make_unique<ScoreServer>(std::make_unique<NoStore>());
    Measure(state, server->Port(), static_cast<int>(state.range(0)), ScorePosts(kPlayers), false);
}

// The batcher on a modelled slow disk whose flush takes 4 ms, with a store
// that keeps nothing but has the SQLite store's stripes. The flushes either
// run side by side or one at a time, each covering what was written before
// it began, as the block layer merges the flushes that wait. The bound is 64
// connections over the median flush as it was taken (a sleep overshoots).
class ModelDiskStore final : public ScoreStore {
public:
    explicit ModelDiskStore(bool serial) : serial_(serial) {}

    std::size_t PostStripes() const override { return kPostJournalStripes; }
    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
        return std::vector<PostOutcome>(posts.size(), PostOutcome::Stored);
    }
    JournalMark JournalPosts(const std::vector<ScorePost>& /*posts*/, std::size_t /*stripe*/) override {
        std::lock_guard lock(mutex_);
        return {written_++, 0};
    }
    void SyncPosts(std::size_t /*stripe*/) override {
        if (!serial_) return Sleep();
        std::unique_lock lock(mutex_);
        const std::uint64_t mine = written_;
        while (flushed_ < mine) {
            if (flushing_) {
                changed_.wait(lock);
                continue;
            }
            flushing_ = true;
            const std::uint64_t covers = written_;
            lock.unlock();
            Sleep();
            lock.lock();
            flushing_ = false;
            flushed_ = covers;
            changed_.notify_all();
        }
    }
    std::vector<ScoreRow> Ranked(ListKind, std::string_view, int) override { return {}; }

    // The flushes since the last call.
    std::vector<double> TakeFlushMs() {
        std::lock_guard lock(flushMsMutex_);
        return std::exchange(flushMs_, {});
    }

    static constexpr auto kFlush = std::chrono::milliseconds(4);

private:
    void Sleep() {
        const auto begin = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kFlush);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::lock_guard lock(flushMsMutex_);
        flushMs_.push_back(ms);
    }

    bool serial_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;
    bool flushing_ = false;
    std::mutex flushMsMutex_;
    std::vector<double> flushMs_;
};

void ModelDiskPosts(benchmark::State& state) {
    const bool serial = state.range(0) == 1;
    static ModelDiskStore* stores[2] = {};
    static const auto parallelServer = [] {
        auto store = std::make_unique<ModelDiskStore>(false);
        stores[0] = store.get();
        return std::make_unique<ScoreServer>(std::move(store));
    }();
    static const auto serialServer = [] {
        auto store = std::make_unique<ModelDiskStore>(true);
        stores[1] = store.get();
        return std::make_unique<ScoreServer>(std::move(store));
    }();
    const ScoreServer& server = serial ? *serialServer : *parallelServer;
    const int connections = static_cast<int>(state.range(1));
    stores[serial]->TakeFlushMs();
    Measure(state, server.Port(), connections, ScorePosts(kPlayers), false);
    const double flushMs = Median(stores[serial]->TakeFlushMs());
    state.counters["fsync_ms"] = flushMs;
    state.counters["of_bound"] = state.counters["posts_per_s"] / (connections / (flushMs / 1000));
}

// The same posts on PostgreSQL (a cluster of its own, syncing its commits).
void PostgresPosts(benchmark::State& state) {
    if (!testing::PostgresInstalled()) return state.SkipWithError("PostgreSQL 15 is not installed");
    static const auto server = [] {
        auto store = OpenPostgresStore(testing::DurablePostgres());
        SeedBenchPlayers(*store, kPlayers);
        return std::make_unique<ScoreServer>(std::move(store));
    }();
    Measure(state, server->Port(), static_cast<int>(state.range(0)), ScorePosts(kPlayers), true);
}

// The writer's share of a post: a batch journaled, unsynced, and applied, of
// the size 64 and 512 connections make.
void SqliteApply(benchmark::State& state) {
    static const auto store = [] {
        auto opened = OpenSqliteStore(Folder() / "apply.db");
        SeedBenchPlayers(*opened, kPlayers);
        return opened;
    }();
    std::mt19937 random(3);
    std::vector<ScorePost> batch(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (ScorePost& post : batch) {
            const long id = static_cast<long>(random() % kPlayers);
            post.idUser = "bench" + std::to_string(id);
            post.name = "Player " + std::to_string(id);
            post.avatar = "Null";
            post.country = "VN";
            post.score = static_cast<std::uint32_t>(random() % 6000000);
            post.lose = 1;
            post.postKey = std::to_string(random()) + std::to_string(random());
        }
        state.ResumeTiming();
        store->ApplyJournaled(batch, store->JournalPosts(batch, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.size()));
}

// A redis-server child with its own folder, stopped at exit.
class Redis {
public:
    explicit Redis(bool syncEveryWrite) : port_(FreePort()) {
        const std::filesystem::path dir = Folder() / (syncEveryWrite ? "redis-always" : "redis");
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = {"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                         "--save", "", "--dir", dir.string(), "--maxclients", "4096",
                                         "--appendonly", syncEveryWrite ? "yes" : "no", "--appendfsync", "always"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "redis-server", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ready_ = pid_ > 0 && WaitForPort(port_) && Fill();
    }
    ~Redis() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Redis(const Redis&) = delete;
    Redis& operator=(const Redis&) = delete;

    bool Ready() const { return ready_; }
    std::uint16_t Port() const { return port_; }

private:
    // The sorted set gets as many members as the score database has players.
    bool Fill() const {
        const Protocol zadd = RedisZadd(kPlayers);
        std::mt19937 random(7);
        std::string commands;
        for (long i = 0; i < kPlayers; ++i) commands += zadd.request(random);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port_);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return close(fd), false;
        std::thread writer([&] { (void)!send(fd, commands.data(), commands.size(), MSG_NOSIGNAL); });
        long answers = 0;
        char buffer[65536];
        ssize_t got = 0;
        while (answers < kPlayers && (got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
            answers += std::count(buffer, buffer + got, '\n');
        }
        writer.join();
        close(fd);
        return answers == kPlayers;
    }

    std::uint16_t port_;
    pid_t pid_ = 0;
    bool ready_ = false;
};

void RedisRun(benchmark::State& state, Redis& redis, bool durable) {
    if (!redis.Ready()) return state.SkipWithError("redis-server did not start: tools/install-deps bench");
    Measure(state, redis.Port(), static_cast<int>(state.range(0)), RedisZadd(kPlayers), durable);
}

void RedisZaddNoSync(benchmark::State& state) {
    static Redis redis(false);
    RedisRun(state, redis, false);
}

void RedisZaddSyncAlways(benchmark::State& state) {
    if (OnTmpfs()) return state.SkipWithError("the bench folder is on tmpfs");
    static Redis redis(true);
    RedisRun(state, redis, true);
}

// Each durable case runs right beside its durable peer, Redis with a sync per
// write, at the same connections: the disk's speed changes within a run.
BENCHMARK(DiskSync)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallelSync)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(SqlitePosts)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(RedisZaddSyncAlways)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(SqlitePosts)->Arg(512)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(RedisZaddSyncAlways)->Arg(512)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(RedisZaddNoSync)->Arg(64)->Arg(512)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(PostgresPosts)->Arg(64)->Arg(512)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(NoStorePosts)->Arg(64)->Arg(512)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(ModelDiskPosts)
    ->ArgNames({"serial", "conns"})
    ->Args({0, 64})
    ->Args({1, 64})
    ->Args({0, 512})
    ->Args({1, 512})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(SqliteApply)->Arg(4)->Arg(32)->Arg(256)->MinTime(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(DiskSync)->Name("DiskSyncAfterLoads")->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lw::score::bench
