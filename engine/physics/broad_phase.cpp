// The broad phase; ties in the sort fall back to the slot, and the pairs
// are sorted, so the pair list never depends on the input order.
#include "engine/physics/broad_phase.h"

#include <algorithm>

namespace lw {

namespace {

// Compares the variance of the box centres, as the mean of squares less the square of the mean:
// centres 0, 0 and 6 give 12 - 4 = 8. A wide spread lets the sweep stop early more often. Equal
// spreads on all axes choose x.
int WidestAxis(const std::vector<BroadEntry>& entries) {
    glm::vec3 sum{0.0f};
    glm::vec3 sumSquares{0.0f};
    for (const BroadEntry& entry : entries) {
        const glm::vec3 centre = (entry.bounds.min + entry.bounds.max) * 0.5f;
        sum += centre;
        sumSquares += centre * centre;
    }
    const float count = static_cast<float>(std::max<size_t>(entries.size(), 1));
    const glm::vec3 variance = sumSquares / count - (sum / count) * (sum / count);
    if (variance.y > variance.x && variance.y >= variance.z) return 1;
    if (variance.z > variance.x && variance.z > variance.y) return 2;
    return 0;
}

// Every entry against the few that move: cheaper than sorting them all.
void PairWithMovers(const std::vector<BroadEntry>& entries, std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const BroadEntry& mover = entries[i];
        if (!mover.moves) continue;
        for (size_t j = 0; j < entries.size(); ++j) {
            const BroadEntry& other = entries[j];
            if (j == i || (other.moves && j < i)) continue;  // two movers pair once
            if (!AabbsOverlap(mover.bounds, other.bounds)) continue;
            pairs.emplace_back(std::min(mover.index, other.index), std::max(mover.index, other.index));
        }
    }
}

// Up to this many movers, the cost is at most eight passes over the entries, with no sort of them.
constexpr size_t kFewMovers = 8;

}  // namespace

void FindOverlappingPairs(std::vector<BroadEntry>& entries, std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    pairs.clear();
    const auto movers = static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const BroadEntry& e) { return e.moves; }));
    // This path leaves the entries in their given order, and with no movers it returns an empty
    // list.
    if (movers <= kFewMovers) {
        PairWithMovers(entries, pairs);
        std::sort(pairs.begin(), pairs.end());
        return;
    }
    const int axis = WidestAxis(entries);
    std::sort(entries.begin(), entries.end(), [axis](const BroadEntry& a, const BroadEntry& b) {
        if (a.bounds.min[axis] != b.bounds.min[axis]) return a.bounds.min[axis] < b.bounds.min[axis];
        return a.index < b.index;
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        const BroadEntry& first = entries[i];
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const BroadEntry& second = entries[j];
            // Entries are sorted by their lower bound, so once one starts past the end of the
            // first, all later ones do too. If the first spans 0 to 2, a start at 2.5 ends the
            // scan, while a start at exactly 2 still goes to the full test.
            if (second.bounds.min[axis] > first.bounds.max[axis]) break;
            if (!first.moves && !second.moves) continue;
            if (!AabbsOverlap(first.bounds, second.bounds)) continue;
            pairs.emplace_back(std::min(first.index, second.index), std::max(first.index, second.index));
        }
    }
    // The sweep finds pairs in order along the chosen axis, so sorting by slot gives the same
    // order as the path for few movers.
    std::sort(pairs.begin(), pairs.end());
}

}  // namespace lw
