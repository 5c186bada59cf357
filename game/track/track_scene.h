// Assembly of the track part of the main scene, for the runtime: the chunk
// pool, the track controller on the main camera and the sky trail pools.
// Needs: a World with a ScenePhysics (for the layers), content loaded with
// LoadTrackContent. Then step the world until Pool().Done() before the
// first ResetTerrain (one chunk is built per physics step).
#pragma once

#include "engine/core/world.h"
#include "engine/driver/field_registry.h"
#include "game/track/chunk_content.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/high_items_controller.h"
#include "game/track/terrain_controller.h"

namespace lw {

struct TrackParts {
    CreatePoolTerrains* pool = nullptr;
    TerrainController* terrain = nullptr;
    HighItemsController* highItems = nullptr;
};

// The chunk pool (Modules.poolTerrains, kept across scene loads): the one
// already there, else a new one for `content`, not yet started. The loading
// scene builds it behind its progress bar, so the main scene opens on a
// laid track.
CreatePoolTerrains& BuildTrackPool(World& world, const TrackContent& content);

// Takes the pool (BuildTrackPool; a new one is started here), creates the
// sky pools on Modules.poolOthers (created when absent) and puts a
// TerrainController with the content's tuning on `mainCamera`.
TrackParts BuildTrack(World& world, const TrackContent& content, GameObject& mainCamera);

// "track.activeChunks", "track.runIndex", "track.scene", "track.scoreText".
void RegisterTrackFields(FieldRegistry& registry, ObjectRef mainCamera);

}  // namespace lw
