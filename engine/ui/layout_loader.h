// Widget trees from JSON layout files, so pages live under content/ as data.
// Every mistake is reported with the file and the JSON path of the field.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/widget.h"

namespace lw::ui {

// "file: /children/2/kind: unknown kind \"Buton\"".
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A node: {"kind": "Button", "name": ..., "anchorMin": [x, y], "size": [w, h],
// ..., "children": [...]}; colours are "#RRGGBB" or "#RRGGBBAA". Unknown
// fields are errors, so typos do not pass silently.
std::unique_ptr<Widget> LoadLayout(const nlohmann::json& layout, const std::string& file);
std::unique_ptr<Widget> LoadLayoutFile(const std::string& path);

}  // namespace lw::ui
