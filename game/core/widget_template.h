// Interface templates: an inactive scene object that stands for a layout
// file, copied by building the layout again under a new parent. The file is
// read once, when the template is made.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace lw {

class WidgetTemplate : public Behaviour {
public:
    WidgetTemplate(nlohmann::json layout, std::string file) : layout_(std::move(layout)), file_(std::move(file)) {}
    const nlohmann::json& Layout() const { return layout_; }
    const std::string& File() const { return file_; }

private:
    nlohmann::json layout_;
    std::string file_;
};

// Throws ContentError naming the file when it is missing or not JSON.
ObjectRef MakeWidgetTemplate(World& world, GameObject* holder, const std::string& name, const std::string& file);
// A copy under `parent`, which must mirror a widget; null when the template
// or the parent is gone.
GameObject* CopyWidgetTemplate(ObjectRef widgetTemplate, GameObject* parent);

}  // namespace lw
