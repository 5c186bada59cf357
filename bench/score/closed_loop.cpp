// The load client's epoll loop and the two request shapes it sends.
#include "bench/score/closed_loop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace lw::score::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Connects while the socket still blocks, so the result is a plain yes or no, which WaitForPort
// relies on too. Returns -1 when nothing accepts.
int Connect(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    const int one = 1;
    // Without this, Nagle's algorithm could hold back a small request and add its delay to the
    // latency.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Drive reads until recv has nothing left; on a blocking socket that last call would stall
    // every connection of the thread.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// One slot of the loop, with at most one request in flight. `received` keeps a partial answer
// between wake-ups, and `sent` is when the current request left.
struct Connection {
    int fd = -1;
    std::string received;
    Clock::time_point sent;
};

// Each thread writes only its own result and the totals are read after the join, so no lock is
// needed. `ms` holds the latency of failed answers as well as successful ones.
struct ThreadResult {
    std::uint64_t successes = 0;
    std::uint64_t failures = 0;
    std::vector<float> ms;
};

// One thread's share of the connections, until `end`.
void Drive(std::uint16_t port, int connections, Clock::time_point end, const Protocol& protocol, unsigned seed,
           ThreadResult& result) {
    std::mt19937 random(seed);
    const int poll = epoll_create1(0);
    std::vector<Connection> open(static_cast<std::size_t>(connections));
    const auto send = [&](Connection& c) {
        const std::string request = protocol.request(random);
        // Stamped after the request is built, so generating it does not count as latency.
        c.sent = Clock::now();
        // A request is far smaller than an empty socket buffer.
        if (::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            ++result.failures;
        }
    };
    const auto start = [&](std::size_t i) {
        Connection& c = open[i];
        c.fd = Connect(port);
        c.received.clear();
        if (c.fd < 0) return;
        epoll_event event{};
        event.events = EPOLLIN;
        // The event carries the slot's index, not the descriptor, so a reconnected slot keeps its
        // identity under a new descriptor.
        event.data.u64 = i;
        epoll_ctl(poll, EPOLL_CTL_ADD, c.fd, &event);
        send(c);
    };
    for (std::size_t i = 0; i < open.size(); ++i) start(i);
    // Room for one event per connection. epoll_wait rejects a size of zero, which RunClosedLoop
    // avoids by giving each thread at least one connection.
    std::vector<epoll_event> events(open.size());
    char buffer[8192];
    while (Clock::now() < end) {
        // The 20 ms timeout lets the loop check the deadline even when no answer arrives.
        const int ready = epoll_wait(poll, events.data(), static_cast<int>(events.size()), 20);
        for (int e = 0; e < ready; ++e) {
            Connection& c = open[events[static_cast<std::size_t>(e)].data.u64];
            ssize_t got = 0;
            while ((got = recv(c.fd, buffer, sizeof buffer, 0)) > 0) c.received.append(buffer, static_cast<std::size_t>(got));
            if (got == 0) {  // closed by the server: count it and open another
                ++result.failures;
                close(c.fd);
                // Closing the descriptor took it out of the epoll set, so the slot registers
                // afresh; start also drops any half answer of the old connection.
                start(events[static_cast<std::size_t>(e)].data.u64);
                continue;
            }
            bool ok = false;
            const std::size_t length = protocol.answer(c.received, ok);
            // The answer is still incomplete: the bytes stay in `received` and the next event adds
            // to them.
            if (length == 0) continue;
            c.received.erase(0, length);
            ++(ok ? result.successes : result.failures);
            result.ms.push_back(std::chrono::duration<float, std::milli>(Clock::now() - c.sent).count());
            send(c);
        }
    }
    // Requests still unanswered at the deadline are dropped, counted neither as successes nor as
    // failures.
    for (Connection& c : open) {
        if (c.fd >= 0) close(c.fd);
    }
    close(poll);
}

std::string RandomKey(std::mt19937& random) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string key(24, '0');
    for (char& c : key) c = kDigits[random() % 36];
    return key;
}

}  // namespace

// Splits the connections over at most four threads, the first ones taking the remainder: 10
// connections become 3, 3, 2 and 2. Each thread has its own fixed seed, so their request streams
// differ from one another but repeat from run to run.
LoadResult RunClosedLoop(std::uint16_t port, int connections, std::chrono::milliseconds duration,
                         const Protocol& protocol) {
    const int threads = std::min(connections, 4);
    // Sized before any thread starts, because the threads hold references into it.
    std::vector<ThreadResult> results(static_cast<std::size_t>(threads));
    std::vector<std::thread> drivers;
    const Clock::time_point begin = Clock::now();
    const Clock::time_point end = begin + duration;
    for (int t = 0; t < threads; ++t) {
        const int share = connections / threads + (t < connections % threads ? 1 : 0);
        drivers.emplace_back(Drive, port, share, end, std::cref(protocol), 17u + static_cast<unsigned>(t),
                             std::ref(results[static_cast<std::size_t>(t)]));
    }
    for (std::thread& driver : drivers) driver.join();
    // Measured after the join, as threads can run a little past `end`; dividing by the planned
    // duration would overstate the rate.
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    LoadResult total;
    std::vector<float> ms;
    std::uint64_t successes = 0;
    for (ThreadResult& r : results) {
        successes += r.successes;
        total.failures += r.failures;
        ms.insert(ms.end(), r.ms.begin(), r.ms.end());
    }
    total.perSecond = static_cast<double>(successes) / seconds;
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        total.p50Ms = ms[ms.size() / 2];
        // With 200 samples this is index 198; the rounding down keeps the index inside the vector.
        total.p99Ms = ms[ms.size() * 99 / 100];
    }
    return total;
}

// The ids have the form SeedBenchPlayers writes, so with the same count each post names a seeded
// player. `players` must be above zero, since it is a divisor.
Protocol ScorePosts(long players) {
    Protocol protocol;
    protocol.request = [players](std::mt19937& random) {
        const long id = static_cast<long>(random() % static_cast<unsigned long>(players));
        const std::string body = "table=useTravona&idUser=bench" + std::to_string(id) + "&name=Player+" +
                                 std::to_string(id) + "&avatar=Null&score=" + std::to_string(random() % 6000000) +
                                 "&country=VN&win=0&lose=1&fail=0&postKey=" + RandomKey(random);
        return "POST /PostScoreKQ.php HTTP/1.1\r\nHost: bench\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    protocol.answer = [](std::string_view received, bool& ok) -> std::size_t {
        const std::size_t headers = received.find("\r\n\r\n");
        if (headers == std::string_view::npos) return 0;
        std::size_t length = 0;
        const std::string head(received.substr(0, headers));
        // `at` stands on a line break, so the name starts 2 further on and the value 17 further
        // on, past the 15 characters of the name. Starting at the first break skips the status
        // line.
        for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
            if (strncasecmp(head.c_str() + at + 2, "content-length:", 15) == 0) {
                length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
            }
        }
        if (received.size() < headers + 4 + length) return 0;
        // Status 200 alone is not a success; the body must also be exactly "Done".
        ok = received.starts_with("HTTP/1.1 200") && received.substr(headers + 4, length) == "Done";
        // Header block, blank line and body: headers ending at 80 with a length of 4 give 88.
        return headers + 4 + length;
    };
    return protocol;
}

// The command is an array of four bulk strings, each preceded by its byte count, so a score of
// 1234 is sent as $4 and then 1234.
Protocol RedisZadd(long players) {
    Protocol protocol;
    protocol.request = [players](std::mt19937& random) {
        const std::string score = std::to_string(random() % 6000000);
        const std::string member = "bench" + std::to_string(random() % static_cast<unsigned long>(players));
        return "*4\r\n$4\r\nZADD\r\n$2\r\nlb\r\n$" + std::to_string(score.size()) + "\r\n" + score + "\r\n$" +
               std::to_string(member.size()) + "\r\n" + member + "\r\n";
    };
    protocol.answer = [](std::string_view received, bool& ok) -> std::size_t {
        const std::size_t end = received.find("\r\n");
        if (end == std::string_view::npos) return 0;
        // ZADD answers with an integer line such as ":1", 4 bytes with its line break; an error
        // line starts with "-" and counts as a failure.
        ok = received.front() == ':';
        return end + 2;
    };
    return protocol;
}

// Tries 100 times, 50 ms apart, and closes the probing connection at once.
bool WaitForPort(std::uint16_t port) {
    for (int i = 0; i < 100; ++i) {
        const int fd = Connect(port);
        if (fd >= 0) {
            close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace lw::score::bench
