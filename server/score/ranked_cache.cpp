// The ranked-answer cache: one entry per list (and country), holding the
// longest list any query may ask for, cut to each query's limit.
#include "server/score/ranked_cache.h"

#include <algorithm>

#include "protocol/score_list.h"

namespace lw::score {
namespace {

// Answers ranked-list reads from memory, querying the store only when no fresh entry exists.
// Answer looks up under mutex_, fills under fillMutex_ after a miss, and has Slice cut the text to
// the caller's limit. Invalidate only raises generation_, which IsFresh compares with the entry's
// own, so a stale entry stays in the map until a later fill replaces it.
std::string KeyOf(ListKind kind, std::string_view country) {
    std::string key(1, static_cast<char>('0' + static_cast<int>(kind)));
    key += country;
    return key;
}

}  // namespace

RankedCache::RankedCache(ScoreStore& store, std::chrono::milliseconds maxAge, std::function<Clock::time_point()> now)
    : store_(store), maxAge_(maxAge), now_(std::move(now)) {}

std::string RankedCache::Answer(ListKind kind, std::string_view country, int limit) {
    const std::string key = KeyOf(kind, country);
    const auto lookup = [&]() -> const Entry* {
        const auto it = entries_.find(key);
        return it != entries_.end() && IsFresh(it->second, now_()) ? &it->second : nullptr;
    };
    {
        std::lock_guard lock(mutex_);
        if (const Entry* entry = lookup()) return Slice(*entry, limit);
    }
    // Taken before mutex_ and never while holding it, so hits and Invalidate do not wait for a
    // running query.
    std::lock_guard fill(fillMutex_);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (const Entry* entry = lookup()) return Slice(*entry, limit);
        generation = generation_;
    }
    Entry fresh;
    fresh.generation = generation;
    // Stamped before the query, so the query's own duration counts towards the entry's age.
    fresh.filled = now_();
    for (const ScoreRow& row : store_.Ranked(kind, country, protocol::kListLimit)) {
        if (!fresh.ends.empty()) fresh.text += '\n';
        fresh.text += protocol::ScoreLine(row.name, row.avatar, row.value);
        // The end leaves out the line feed that follows: rows of 5 and 7 bytes give ends 5 and 13,
        // and limit 1 returns the first 5 bytes.
        fresh.ends.push_back(fresh.text.size());
    }
    std::string answer = Slice(fresh, limit);
    std::lock_guard lock(mutex_);
    // A change committed while querying makes this result stale already.
    if (generation == generation_) entries_[key] = std::move(fresh);
    return answer;
}

void RankedCache::Invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
}

std::string RankedCache::Slice(const Entry& entry, int limit) {
    // Without the limit check a negative limit would become huge in the cast below, and zero would
    // index before the first end.
    if (entry.ends.empty() || limit < 1) return std::string(protocol::kNoList);
    const std::size_t rows = std::min(entry.ends.size(), static_cast<std::size_t>(limit));
    return entry.text.substr(0, entry.ends[rows - 1]);
}

bool RankedCache::IsFresh(const Entry& entry, Clock::time_point now) const {
    return entry.generation == generation_ && now - entry.filled < maxAge_;
}

}  // namespace lw::score
