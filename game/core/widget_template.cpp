// Making and copying layout templates.
#include "game/core/widget_template.h"

#include "engine/content/json_reader.h"
#include "engine/scene_ui/scene_ui.h"

namespace lw {

// Keeps a parsed layout on an inactive object and builds widget trees from it on demand.
// MakeWidgetTemplate parses the file and test-builds it before creating the object, so a failure
// leaves no half-made template in the world; CopyWidgetTemplate builds a new tree from the stored
// document and mirrors it.
ObjectRef MakeWidgetTemplate(World& world, GameObject* holder, const std::string& name, const std::string& file) {
    auto layout = std::make_shared<const JsonDocument>(JsonDocument::Load(file));
    ui::LoadLayout(*layout);  // a broken template fails the start, not its first use
    GameObject& object = world.Create(name, holder);
    object.AddBehaviour<WidgetTemplate>(std::move(layout));
    object.SetActive(false);
    return object.Ref();
}

GameObject* CopyWidgetTemplate(ObjectRef widgetTemplate, GameObject* parent) {
    const auto* source = widgetTemplate ? widgetTemplate->GetBehaviour<WidgetTemplate>() : nullptr;
    auto* parentWidget = WidgetOf<ui::Widget>(parent);
    // Checked before anything is built, so a refused copy adds nothing to the parent.
    if (!source || !parentWidget) return nullptr;
    ui::Widget& widget = parentWidget->AddChild(ui::LoadLayout(source->Layout()));
    return &MirrorWidgets(parent->GetWorld(), widget, parent);
}

}  // namespace lw
