// Private broad phase: pairs of boxes whose bounds overlap, at least one of
// them moving. With a few moving boxes each is tried against all; with more,
// sort-and-sweep along the world axis on which the boxes are spread widest.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/box_geometry.h"

namespace lw {

struct BroadEntry {
    uint32_t index = 0;  // collider slot
    Aabb bounds;
    bool moves = false;  // attached to a body; two unmoving boxes never pair
};

// Fills pairs with (lower slot, higher slot), sorted. May reorder entries.
void FindOverlappingPairs(std::vector<BroadEntry>& entries, std::vector<std::pair<uint32_t, uint32_t>>& pairs);

}  // namespace lw
