// A closed-loop load client: each connection sends one request, waits for its
// whole answer, then sends the next, for a fixed time. The same client drives
// the score service and its Redis references, so their figures compare.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace lw::score::bench {

struct Protocol {
    std::function<std::string(std::mt19937&)> request;
    // The length of the first whole answer in `received`, or 0 while it is
    // incomplete; `ok` tells whether it is the answer of a success.
    std::function<std::size_t(std::string_view received, bool& ok)> answer;
};

struct LoadResult {
    double perSecond = 0;  // successful answers
    double p50Ms = 0;
    double p99Ms = 0;
    std::uint64_t failures = 0;  // answers other than success
};

// `connections` connections to 127.0.0.1:`port`, shared by a few epoll threads.
LoadResult RunClosedLoop(std::uint16_t port, int connections, std::chrono::milliseconds duration,
                         const Protocol& protocol);

// Posts of random players among `players` seeded ids, as the game sends them.
Protocol ScorePosts(long players);
// ZADD of the same shape into one sorted set.
Protocol RedisZadd(long players);

// Waits up to five seconds for something to listen on `port`.
bool WaitForPort(std::uint16_t port);

}  // namespace lw::score::bench
