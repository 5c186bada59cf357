// Low-poly meshes of the track, built once from primitives and shared by
// every chunk: movable pieces get their own mesh, static scenery is batched
// per chunk by the builder.
#pragma once

#include <memory>

#include "engine/render/mesh_data.h"

namespace lw {

struct TrackMeshes {
    std::shared_ptr<const MeshData> coin;
    std::shared_ptr<const MeshData> key;
    std::shared_ptr<const MeshData> box;        // power-up box, tinted per kind
    std::shared_ptr<const MeshData> lowBarrier;
    std::shared_ptr<const MeshData> highBarrier;
    std::shared_ptr<const MeshData> trainCar;   // 1 unit long; scaled along z
    std::shared_ptr<const MeshData> ramp;       // 1 unit long; scaled along z
    std::shared_ptr<const MeshData> lights;
};

const TrackMeshes& GetTrackMeshes();

// The bed, rails, sleepers, side walls and buildings of a chunk of `length`.
MeshData BuildScenery(float length);

}  // namespace lw
