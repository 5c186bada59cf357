// Named render layers: the index of a layer name, as SetLayer needs it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lw {

// Layer i is called names[i]; the game sets the table once at start.
void SetLayerNames(std::vector<std::string> names);
// The layer's index, or -1 for an unknown name.
int NameToLayer(std::string_view name);

}  // namespace lw
