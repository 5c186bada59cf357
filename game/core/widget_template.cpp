// Making and copying layout templates.
#include "game/core/widget_template.h"

#include <fstream>

#include "engine/core/prefab.h"
#include "engine/scene_ui/scene_ui.h"

namespace lw {

ObjectRef MakeWidgetTemplate(World& world, GameObject* holder, const std::string& name, const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": missing (an interface template)");
    nlohmann::json layout;
    try {
        layout = nlohmann::json::parse(in);
        ui::LoadLayout(layout, file);  // a broken template fails the start, not its first use
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file + ": " + e.what());
    } catch (const ui::LayoutError& e) {
        throw ContentError(e.what());
    }
    GameObject& object = world.Create(name, holder);
    object.AddBehaviour<WidgetTemplate>(std::move(layout), file);
    object.SetActive(false);
    return object.Ref();
}

GameObject* CopyWidgetTemplate(ObjectRef widgetTemplate, GameObject* parent) {
    const auto* source = widgetTemplate ? widgetTemplate->GetBehaviour<WidgetTemplate>() : nullptr;
    auto* parentWidget = WidgetOf<ui::Widget>(parent);
    if (!source || !parentWidget) return nullptr;
    ui::Widget& widget = parentWidget->AddChild(ui::LoadLayout(source->Layout(), source->File()));
    return &MirrorWidgets(parent->GetWorld(), widget, parent);
}

}  // namespace lw
