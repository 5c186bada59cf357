// The physics and render layer names of the game, set in one place at start
// (both the physics layer table and the game's SetLayer table).
#pragma once

#include "engine/physics/layers.h"

namespace lw {

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerTerrain = 8;   // "QRZ-Terrain": the track bed
inline constexpr int kLayerBarrier = 9;   // "QRZ-Barrier": obstacles and side walls
inline constexpr int kLayerHero = 10;     // "QRZ-Hero"
inline constexpr int kLayerNight = 11;    // "QRZ-Night"

void SetupGameLayers(CollisionLayers& layers);

}  // namespace lw
