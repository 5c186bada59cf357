// Pool building, one chunk per physics step.
#include "game/track/create_pool_terrains.h"

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/track/chunk_builder.h"
#include "game/track/high_items_controller.h"
#include "game/track/terrain_information.h"

namespace lw {

// Builds the chunk pool a step at a time. CallStart counts the codes of all scenes and arms the
// build; each FixedUpdate then handles one code, with indexI_ and indexJ_ walking scene by scene.
// References collect in listTerrainNow_, which moves into listUseTerrain_ once its scene is
// complete.
void CreatePoolTerrains::Awake() { GetWorld().KeepOnLoad(&Object()); }

void CreatePoolTerrains::CallStart() {
    indexI_ = indexJ_ = 0;
    listUseTerrain_.clear();
    listTerrainNow_.clear();
    int total = 0;
    for (const auto& scene : listSceneTerrain) total += int(scene.size());
    built_.Start(total);
    mesStart_ = true;
}

float CreatePoolTerrains::GetPercent() const {
    // Nothing to build is a finished build, not a division by zero.
    if (built_.Total() == 0) return 1.0f;
    return float(built_.Counted()) / float(built_.Total());
}

void CreatePoolTerrains::FixedUpdate() {
    if (!mesStart_ || built_.Done()) return;
    // Opens the way past leading empty scenes, since the next line reads a code at once.
    SkipEmptyScenes();
    const std::string& code = listSceneTerrain[indexI_][indexJ_];
    const ChunkTemplate* found = nullptr;
    for (const ChunkTemplate& t : listTypeTerrain)
        if (t.code == code) {
            found = &t;
            break;
        }
    if (found) {
        GameObject& chunk = BuildChunk(GetWorld(), *found, &Object());
        chunk.GetBehaviour<TerrainInformation>()->GetStart();
        chunk.SetActive(false);
        // HighItemsController hangs sky coins and pickups on the front chunk, so their room is
        // reserved here, not during a flight.
        chunk.ReserveChildren(chunk.ChildCount() + kMostSkyObjects);
        listTerrainNow_.push_back(chunk.Ref());
    } else {
        LogError("terrain pool: no template for chunk code \"" + code + "\"");
        // Without this empty entry the scene's later chunks would slip down one index.
        listTerrainNow_.emplace_back();
    }
    // Counted for a missing template too, or the build would stop short of its total.
    built_.Step();
    if (++indexJ_ >= listSceneTerrain[indexI_].size()) {
        listUseTerrain_.push_back(std::move(listTerrainNow_));
        // A moved-from vector has no guaranteed content, so the next scene starts from a fresh
        // one.
        listTerrainNow_ = {};
        ++indexI_;
        indexJ_ = 0;
        // Trailing empty scenes must get their pools now, because FixedUpdate returns early once
        // the build is done.
        SkipEmptyScenes();
    }
}

void CreatePoolTerrains::SkipEmptyScenes() {
    // An empty scene keeps its index with an empty pool.
    while (indexI_ < listSceneTerrain.size() && listSceneTerrain[indexI_].empty()) {
        listUseTerrain_.emplace_back();
        ++indexI_;
    }
}

}  // namespace lw
