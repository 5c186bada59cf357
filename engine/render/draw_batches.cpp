// Grouping scene draws into instanced calls.
#include "engine/render/draw_batches.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace lw {
namespace {

// Cuts `draws` into runs of equal keys, none longer than `maxPerCall`.
void CutRuns(const std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs) {
    runs.clear();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (!runs.empty() && runs.back().count < maxPerCall && draws[runs.back().first].key == draws[i].key)
            ++runs.back().count;
        else
            runs.push_back({i, 1});
    }
}

// Nearest first, ties in the caller's order: what a stable sort by distance
// gives, as a total order (NaN included) for std::sort, which needs no
// temporary buffer. Distances are lengths, so their bits order like them.
bool NearerFirst(const SortedDraw& a, const SortedDraw& b) {
    const auto da = std::bit_cast<std::uint32_t>(a.distance), db = std::bit_cast<std::uint32_t>(b.distance);
    return da != db ? da < db : a.index < b.index;
}

}  // namespace

float OpaqueDistance(const Vec3& centre, float reach, const Vec3& eye) { return glm::length(centre - eye) + reach; }

void DrawBatcher::Opaque(std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs) {
    // Draws at one distance keep their order, so ties in depth resolve as the
    // caller listed them.
    std::sort(draws.begin(), draws.end(), NearerFirst);
    // Groups are numbered in the order of their nearest member; a handful
    // of distinct meshes per frame makes the linear look-up the cheap one.
    groupKeys_.clear();
    grouped_.clear();
    for (const SortedDraw& d : draws) {
        const auto found = std::find(groupKeys_.begin(), groupKeys_.end(), d.key);
        const auto group = static_cast<std::size_t>(found - groupKeys_.begin());
        if (found == groupKeys_.end()) groupKeys_.push_back(d.key);
        grouped_.emplace_back(group, d);
    }
    std::sort(grouped_.begin(), grouped_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : NearerFirst(a.second, b.second);
    });
    for (std::size_t i = 0; i < draws.size(); ++i) draws[i] = grouped_[i].second;
    CutRuns(draws, maxPerCall, runs);
}

void DrawBatcher::Blended(std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs) {
    std::sort(draws.begin(), draws.end(), [](const SortedDraw& a, const SortedDraw& b) {
        const auto da = std::bit_cast<std::uint32_t>(a.distance), db = std::bit_cast<std::uint32_t>(b.distance);
        return da != db ? da > db : a.index < b.index;
    });
    CutRuns(draws, maxPerCall, runs);
}

}  // namespace lw
