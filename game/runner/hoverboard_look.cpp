// The chosen board's look on another model.
#include "game/runner/hoverboard_look.h"

#include "engine/graphics/scene_graphics.h"
#include "game/core/modules.h"
#include "game/runner/hoverboard.h"

namespace lw {

// Boards that are gone, or lack a SkisController or a MeshRenderer, are skipped, so positions may
// not match listSkisUse; find a look by its id.
std::vector<SetupMeshHoverboard> BoardLooks() {
    std::vector<SetupMeshHoverboard> looks;
    for (const ObjectRef& board : Modules::listSkisUse) {
        const GameObject* o = board.Get();
        const auto* skis = o ? o->GetBehaviour<SkisController>() : nullptr;
        const auto* deck = o ? o->GetBehaviour<MeshRenderer>() : nullptr;
        if (skis && deck) looks.emplace_back(skis->idSkis, deck->mesh, deck->material);
    }
    return looks;
}

void ChangeMeshHoverboard::OnEnable() {
    // Filled once and then kept, so boards added later are not picked up. An empty result is tried
    // again at the next enable.
    if (listHoverboard.empty()) listHoverboard = BoardLooks();
    GameObject* parent = Object().Parent();
    auto* renderer = parent ? parent->GetBehaviour<MeshRenderer>() : nullptr;
    if (!renderer) return;
    for (const SetupMeshHoverboard& look : listHoverboard)
        if (look.id == Modules::codeSkisUse) {
            // The mesh is shared with the board's template, not copied. If no id matches, the
            // parent keeps the look it had.
            renderer->mesh = look.mesh;
            renderer->material = look.material;
            return;
        }
}

}  // namespace lw
