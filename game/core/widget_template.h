// Interface templates: an inactive scene object that stands for a layout
// file, copied by building the layout again under a new parent. The file is
// read once, when the template is made.
#pragma once

#include <memory>
#include <string>

#include "engine/content/content_fwd.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace lw {

class WidgetTemplate : public Behaviour {
public:
    explicit WidgetTemplate(std::shared_ptr<const JsonDocument> layout) : layout_(std::move(layout)) {}
    const JsonDocument& Layout() const { return *layout_; }

private:
    std::shared_ptr<const JsonDocument> layout_;
};

// Throws ContentError naming the file when it is missing or not a layout.
ObjectRef MakeWidgetTemplate(World& world, GameObject* holder, const std::string& name, const std::string& file);
// A copy under `parent`, which must mirror a widget; null when the template
// or the parent is gone.
GameObject* CopyWidgetTemplate(ObjectRef widgetTemplate, GameObject* parent);

}  // namespace lw
