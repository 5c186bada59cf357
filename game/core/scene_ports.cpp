// The scene's ports object and where Modules finds it.
#include "game/core/scene_ports.h"

#include "engine/core/world.h"
#include "game/core/modules.h"

namespace lw {

ScenePorts& OpenScenePorts(World& world) {
    GameObject& holder = world.Create("ScenePorts");
    Modules::scenePorts = holder.Ref();
    return holder.AddBehaviour<ScenePorts>();
}

ScenePorts* CurrentPorts() {
    GameObject* holder = Modules::scenePorts.Get();
    return holder ? holder->GetBehaviour<ScenePorts>() : nullptr;
}

}  // namespace lw
