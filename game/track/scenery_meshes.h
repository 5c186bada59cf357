// The still world around the track, built from primitives as data: the bed
// and rails, the side walls and the buildings beyond them in one of three
// looks, and the sky. Each chunk's scenery is one mesh, one draw.
#pragma once

#include <cstdint>

#include "engine/render/mesh_data.h"

namespace lw {

enum class SceneryStyle : std::uint8_t {
    city,  // apartment blocks of many colours and heights, lit windows, roof boxes
    yard,  // low warehouses with wide doors, stacks of containers
    town,  // brick houses with pitched roofs
};

// The bed, rails, sleepers, side walls and buildings of a chunk of `length`.
// `seed` varies the buildings from one chunk kind to the next; the same seed
// always builds the same mesh.
MeshData BuildScenery(float length, SceneryStyle style, std::uint32_t seed);

// The sky's colour at the horizon and below it: the view is cleared to it,
// so the curtain needs no band under its horizon.
inline const Vec4 kSkyHorizon{0.66f, 0.83f, 0.96f, 1.0f};

// A curtain of sky, `width` wide, meant to stand `distance` ahead of the
// camera with its horizon at local height 0: a gradient from the horizon
// colour up to deep blue, clouds just in front. Drawn unlit and unfogged,
// beyond where the track's fog ends.
MeshData BuildSky(float distance, float width);

// A stable seed from a chunk code.
std::uint32_t ScenerySeed(const char* code);

}  // namespace lw
