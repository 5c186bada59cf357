// Real clients while 500 connections from ten loopback addresses trickle
// their headers a byte at a time: the latency of a world-list request, p50
// and p99 over all iterations, beside the same requests with no tricklers.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/score/http_server.h"
#include "server/score/score_service.h"
#include "tests/score/loopback_http.h"

namespace lw::score {
namespace {

// Binding the source address before connecting makes the server see it as the peer; its port stays
// 0, so the kernel picks a free one. The caller must close the returned descriptor.
int Connect(std::uint16_t port, const std::string& from) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    return fd;
}

// One HTTP/1.0 world-list request, read to the close.
void WorldList(std::uint16_t port) {
    const int fd = Connect(port, "127.0.0.1");
    // Content-Length has to equal the body's size, 25 bytes here, so a change of table or limit
    // means counting again.
    const std::string request =
        "POST /GetScoreKQ.php HTTP/1.0\r\nContent-Length: 25\r\n\r\ntable=useTravona&limit=30";
    (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    while (recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    close(fd);
}

// Sorts its own copy and truncates the index: for 2000 values, 0.99 * 1999 = 1979.01 picks index
// 1979. The list must not be empty, because size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void RequestsBesideTricklers(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "laneway-trickle-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        auto store = OpenSqliteStore(folder / "score.db");
        ScoreService service(*store, Offers::Parse(R"({"missionKinds": 0})"), {}, [] { return std::int64_t{1}; });
        HttpServer server(service, LoopbackHttp(4));

        std::vector<int> tricklers;
        for (int i = 0; i < state.range(0); ++i) {
            tricklers.push_back(Connect(server.Port(), "127.0.2." + std::to_string(1 + i / 50)));
            // No blank line ends these headers, so each later byte lengthens the X-Pad value and
            // the request stays incomplete.
            const std::string start = "POST /GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nX-Pad: ";
            (void)!send(tricklers.back(), start.data(), start.size(), MSG_NOSIGNAL);
        }
        std::atomic<bool> stop{false};
        std::thread trickle([&] {
            while (!stop) {
                // MSG_DONTWAIT keeps one full send buffer from holding up the other connections;
                // MSG_NOSIGNAL makes a closed one give an error instead of SIGPIPE.
                for (int fd : tricklers) (void)!send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });

        std::vector<double> ms;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            WorldList(server.Port());
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        stop = true;
        // The thread sends on these descriptors, so it must have ended before they are closed.
        trickle.join();
        for (int fd : tricklers) close(fd);
        state.counters["p50_ms"] = Percentile(ms, 0.50);
        state.counters["p99_ms"] = Percentile(ms, 0.99);
    }
    // The end of the block has already destroyed the server, the service and the store, in that
    // order, so nothing there still uses the folder.
    std::filesystem::remove_all(folder);
}
BENCHMARK(RequestsBesideTricklers)->Arg(0)->Arg(500)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lw::score
