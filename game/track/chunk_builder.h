// Builds the scene objects of one chunk from its template: the batched
// scenery, the bed and side walls, and every coin row, item and barrier with
// its behaviours, meshes and colliders.
#pragma once

#include "engine/core/world.h"
#include "game/track/chunk_content.h"

namespace lw {

// The chunk root carries a TerrainInformation whose content is not yet
// collected (the pool calls GetStart).
GameObject& BuildChunk(World& world, const ChunkTemplate& chunk, GameObject* parent);

}  // namespace lw
