// The pieces of the balloon and the bonus road: the models of the balloon,
// road-bonus and reward-box pickups, and the bonus road's own bed, split
// around its trap pieces, which drop away under the hero.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/render/mesh_data.h"
#include "game/track/chunk_content.h"

namespace lw {

// The model of a balloon, road-bonus or reward-box item; null for any other.
std::shared_ptr<const MeshData> WorldItemMesh(TypeItems type);

// The bed (scenery and ground colliders, with a hole under each trap) of a
// bonus-road chunk under `root`, and its trap pieces under `displays`, so
// the chunk's restart puts a dropped piece back.
void BuildBonusRoadBed(World& world, GameObject& root, GameObject& displays, const ChunkTemplate& chunk);

}  // namespace lw
