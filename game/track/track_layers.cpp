// Layer names for physics queries and for Modules.SetLayer.
#include "game/track/track_layers.h"

#include <string>
#include <vector>

#include "game/core/layers.h"

namespace lw {

void SetupGameLayers(CollisionLayers& layers) {
    // Sized by the highest layer, 11, giving 12 slots; a higher layer needs a larger table.
    std::vector<std::string> names(std::size_t(kLayerNight) + 1);
    names[kLayerDefault] = "Default";
    names[kLayerTerrain] = "QRZ-Terrain";
    names[kLayerBarrier] = "QRZ-Barrier";
    names[kLayerHero] = "QRZ-Hero";
    names[kLayerNight] = "QRZ-Night";
    // Slots 1 to 7 have no name and are skipped.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) layers.SetName(int(i), names[i]);
    // Moves the table away, so it must follow the loop.
    SetLayerNames(std::move(names));
}

}  // namespace lw
