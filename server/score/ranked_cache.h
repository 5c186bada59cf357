// Ranked list answers kept for a short while, so that a burst of list reads
// costs one query. Dropped at once when this process commits a change; changes
// by other processes sharing the database show within the maximum age.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/score_store.h"

namespace lw::score {

class RankedCache {
public:
    using Clock = std::chrono::steady_clock;

    RankedCache(ScoreStore& store, std::chrono::milliseconds maxAge, std::function<Clock::time_point()> now = Clock::now);

    // The answer body: "null" for an empty list, else at most `limit` rows
    // "name;avatar;value" joined by line feeds, best first.
    std::string Answer(ListKind kind, std::string_view country, int limit);
    void Invalidate();

private:
    struct Entry {
        std::string text;               // all cached rows, joined
        std::vector<std::size_t> ends;  // end of each row in `text`
        std::uint64_t generation = 0;
        Clock::time_point filled;
    };

    static std::string Slice(const Entry& entry, int limit);
    bool IsFresh(const Entry& entry, Clock::time_point now) const;

    ScoreStore& store_;
    std::chrono::milliseconds maxAge_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;      // guards entries_ and generation_
    std::mutex fillMutex_;  // one query at a time; waiters then find it cached
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t generation_ = 0;
};

}  // namespace lw::score
