// Widget trees from JSON layout files, so pages live under content/ as data.
// Every mistake is reported with the file and the JSON path of the field.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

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
//
// A node may name a "style": a shared look kept in "styles.json" beside the
// layout file, {"styles": {"NAME": {"kind": ..., fields...}}}. The node takes
// the style's kind and fields first, its own fields over them; so every page
// draws its dialogs, buttons and tabs alike and a look changes in one place.
std::unique_ptr<Widget> LoadLayout(const nlohmann::json& layout, const std::string& file);
std::unique_ptr<Widget> LoadLayoutFile(const std::string& path);

// Sets the fields of style `name` from `stylesFile` on a widget already built,
// for looks that change at run time (a tab becoming the selected one). Throws
// LayoutError for an unknown style or one of another kind than the widget.
void ApplyLayoutStyle(Widget& widget, const std::string& stylesFile, const std::string& name);

}  // namespace lw::ui
