// Name look-ups of controller definitions.
#include "engine/anim/controller.h"

namespace lw {

// Both look-ups scan their list from the front and return the index of the first exact match, or
// -1, which callers must rule out before indexing.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace lw
