// Models that wear the chosen hoverboard's look, such as the spare board a
// character carries: the board's mesh and material by code, applied to the
// parent object each time the looking object is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/renderer.h"

namespace lw {

struct MeshData;

struct SetupMeshHoverboard {
    SetupMeshHoverboard(std::string id, std::shared_ptr<const MeshData> mesh, Material material)
        : id(std::move(id)), mesh(std::move(mesh)), material(material) {}
    std::string id;
    std::shared_ptr<const MeshData> mesh;
    Material material;
};

// The deck of each board template of Modules.listSkisUse, in catalogue order.
std::vector<SetupMeshHoverboard> BoardLooks();

class ChangeMeshHoverboard : public Behaviour {
public:
    std::vector<SetupMeshHoverboard> listHoverboard;  // empty: the catalogue's boards

    void OnEnable() override;
};

}  // namespace lw
