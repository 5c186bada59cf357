// Grouping scene draws into instanced calls.
#include "engine/render/draw_batches.h"

#include <algorithm>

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

}  // namespace

float OpaqueDistance(const Vec3& centre, float radius, const Vec3& eye) {
    return glm::length(centre - eye) + radius;
}

void DrawBatcher::Opaque(std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs) {
    // Stable, so draws at one distance keep their order and ties in depth
    // resolve as the caller listed them.
    std::stable_sort(draws.begin(), draws.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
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
    std::stable_sort(grouped_.begin(), grouped_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < draws.size(); ++i) draws[i] = grouped_[i].second;
    CutRuns(draws, maxPerCall, runs);
}

void DrawBatcher::Blended(std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs) {
    std::stable_sort(draws.begin(), draws.end(), [](const auto& a, const auto& b) { return a.distance > b.distance; });
    CutRuns(draws, maxPerCall, runs);
}

}  // namespace lw
