// Low-poly meshes of the track's movable pieces, built once from primitives
// and shared by every chunk (the still scenery is scenery_meshes.h).
#pragma once

#include <memory>

#include "engine/render/mesh_data.h"

namespace lw {

class GameObject;

struct TrackMeshes {
    std::shared_ptr<const MeshData> coin;
    std::shared_ptr<const MeshData> coinFar;  // beyond kCoinFarFrom
    std::shared_ptr<const MeshData> key;
    std::shared_ptr<const MeshData> box;        // power-up box, tinted per kind
    std::shared_ptr<const MeshData> lowBarrier;
    std::shared_ptr<const MeshData> highBarrier;
    std::shared_ptr<const MeshData> ramp;       // 1 unit long; scaled along z
    std::shared_ptr<const MeshData> lights;
};

const TrackMeshes& GetTrackMeshes();

// Coins turn briskly, so their faces and glint catch the light.
inline constexpr float kCoinSpin = 240.0f;
// From here on a coin is about twenty pixels across and drawn with fewer sides.
inline constexpr float kCoinFarFrom = 40.0f;

// Gives `model` the coin's look, near and far.
void AddCoinMesh(GameObject& model);

// A car of `length` with doors, windows, a stripe and its lamps; oncoming
// trains wear red, standing ones one of a few liveries by `variant`.
std::shared_ptr<const MeshData> TrainMesh(float length, bool oncoming, int variant);

}  // namespace lw
