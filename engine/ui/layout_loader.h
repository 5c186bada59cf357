// Widget trees from JSON layout files, so pages live under content/ as data.
// Every mistake is reported with the file, the line and the JSON path of the field.
#pragma once

#include <memory>
#include <string>

#include "engine/base/content_error.h"
#include "engine/content/content_fwd.h"
#include "engine/ui/widget.h"

namespace lw::ui {

// A node: {"kind": "Button", "name": ..., "anchorMin": [x, y], "size": [w, h],
// ..., "children": [...]}; colours are "#RRGGBB" or "#RRGGBBAA". Unknown
// fields are errors, so typos do not pass silently. Mistakes throw
// ContentError: "file:line: /children/2/kind: unknown kind \"Buton\"".
std::unique_ptr<Widget> LoadLayout(const JsonDocument& layout);
std::unique_ptr<Widget> LoadLayout(const JsonReader& node);  // a widget inside a layout
std::unique_ptr<Widget> LoadLayoutFile(const std::string& path);

// A node may name a "style": a shared look kept in "styles.json" beside the
// layout file, {"styles": {"NAME": {"kind": ..., fields...}}}. The node takes
// the style's kind and fields first, its own fields over them; so every page
// draws its dialogs, buttons and tabs alike and a look changes in one place.
//
// Sets the fields of style `name` from `stylesFile` on a widget already built,
// for looks that change at run time (a tab becoming the selected one). Throws
// ContentError for an unknown style or one of another kind than the widget.
void ApplyLayoutStyle(Widget& widget, const std::string& stylesFile, const std::string& name);

}  // namespace lw::ui
