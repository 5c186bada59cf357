// Track content as data: chunk templates (one line-oriented text file per
// chunk) and the scene list with the track tuning. Loading validates
// everything and reports the first fault as "file:line: message".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/content_error.h"
#include "game/core/game_types.h"
#include "game/track/scenery_meshes.h"

namespace lw {

enum class PieceKind { sides, coins, item, low, high, train, ramp, trap };

// One object line of a chunk file; positions are local to the chunk centre.
struct ChunkPiece {
    PieceKind kind = PieceKind::coins;
    int line = 0;
    int lane = 0;
    float z = 0.0f;
    float y = 0.0f;       // height of the item or of the coin row's base
    float length = 0.0f;  // trains, ramps and traps
    int count = 1;        // coins in a row
    float step = 3.0f;    // spacing of a row's coins
    float arc = 0.0f;     // height of a row's arc above its base
    TypeItems item = TypeItems::coin;
    int show = 100;       // percentShow
    float speed = 0.0f;   // speedMove of a vehicle
    int horn = 100;       // percentPlay of a vehicle's horn
    int chance = 100;     // percentPlay of a trap
    bool standby = false; // only shown as another object's alternative
    bool air = false;     // heightItem
    std::string id;
    std::string other;    // id of the stand-by alternative
};

struct ChunkTemplate {
    std::string code;
    std::string file;
    float length = 40.0f;
    std::vector<std::string> alternatives;
    int percentRan = 0;
    float speedRanAlways = 0.0f;
    bool supportMenu = true;
    SceneryStyle scenery = SceneryStyle::city;
    bool bonusRoad = false;  // a piece of the bonus road: its own bed, with traps
    std::vector<ChunkPiece> pieces;
};

// Public TerrainController tuning that the scene overrides.
struct TrackTuning {
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
};

struct TrackContent {
    std::vector<ChunkTemplate> chunks;
    std::vector<std::vector<std::string>> scenes;  // codes per scene index
    std::vector<int> normalScenes;
    std::vector<int> bonusScenes;
    TrackTuning tuning;

    const ChunkTemplate* Find(std::string_view code) const;
};

// Throws ContentError naming `file` and the line.
ChunkTemplate ParseChunk(std::string_view text, const std::string& file);
// Reads the scene list against already parsed chunks; throws ContentError.
TrackContent ParseScenes(std::string_view text, const std::string& file, std::vector<ChunkTemplate> chunks);
// `dir`/scenes.txt and every `dir`/chunks/*.chunk, in file-name order.
TrackContent LoadTrackContent(const std::filesystem::path& dir);

// Lane offset of lane -1, 0 or 1.
inline constexpr float kLaneWidth = 5.0f;
// Track geometry the hero's contact rules meet (heights above the bed).
inline constexpr float kLowBarrierHeight = 1.5f;
inline constexpr float kHighBarrierBottom = 2.2f;
inline constexpr float kHighBarrierTop = 3.6f;
inline constexpr float kTrainHeight = 4.5f;
inline constexpr float kTrainWidth = 3.6f;
inline constexpr float kSideWallX = 8.0f;
inline constexpr float kTrapLength = 10.0f;

}  // namespace lw
