// The widget calls a run makes on the main page and its dialogs: texts,
// images hidden without their children, and animation triggers. One per main
// page, which keeps the own colour of each image it hid.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/object.h"

namespace lw {

class RunWidgets {
public:
    void SetText(GameObject& text, const std::string& value);
    void SetImageEnabled(GameObject& image, bool enabled);
    // The page's widget animator and the object's own animator both take it.
    void FireTrigger(GameObject& animated, const std::string& trigger);

private:
    std::map<std::uint64_t, float> imageAlpha_;  // own colour alpha of hidden images
};

}  // namespace lw
