// The broad phase finds exactly the overlapping pairs with a moving box in
// them, whichever way it searches (few movers or many), for scattered boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/broad_phase.h"

namespace lw {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs EveryPairByHand(const std::vector<BroadEntry>& entries) {
    Pairs pairs;
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const BroadEntry& a = entries[i];
            const BroadEntry& b = entries[j];
            if ((a.moves || b.moves) && AabbsOverlap(a.bounds, b.bounds))
                pairs.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
        }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(BroadPhase, FindsEveryOverlapWithAMoverWhateverTheNumberOfMovers) {
    for (const int movers : {0, 1, 2, 8, 9, 60}) {
        SCOPED_TRACE(movers);
        std::mt19937 random(static_cast<unsigned>(movers) + 1u);
        std::uniform_real_distribution<float> at(-20.0f, 20.0f), size(0.2f, 4.0f);
        std::vector<BroadEntry> entries;
        for (uint32_t i = 0; i < 300; ++i) {
            const glm::vec3 min{at(random), at(random) * 0.2f, at(random) * 3.0f};
            entries.push_back(BroadEntry{(i * 7919u) % 300u, Aabb{min, min + glm::vec3{size(random)}}, false});
        }
        // Shuffled slots, and the movers spread through the list.
        int count = 0;
        for (BroadEntry& e : entries) {
            e.moves = count < movers && e.index % 5 == 0;
            count += e.moves;
        }
        const Pairs expected = EveryPairByHand(entries);
        Pairs found;
        FindOverlappingPairs(entries, found);
        EXPECT_EQ(found, expected);
        if (movers > 0) {
            EXPECT_FALSE(expected.empty()) << "the scatter should give some overlaps";
        }
    }
}

}  // namespace
}  // namespace lw
