// The layer-name table; "Default" is layer 0 until the game sets its own.
#include "game/core/layers.h"

#include <algorithm>

namespace lw {
namespace {

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

}  // namespace

void SetLayerNames(std::vector<std::string> names) { LayerNames() = std::move(names); }

int NameToLayer(std::string_view name) {
    const auto& names = LayerNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace lw
