// Widget mirroring. Children are destroyed before their parents, so each
// object removes its own widget from the tree and nothing dangles.
#include "engine/scene_ui/scene_ui.h"

namespace lw {

void UiElement::OnDestroy() {
    if (ui::Widget* parent = widget_->Parent()) parent->RemoveChild(*widget_);
}

GameObject& MirrorWidgets(World& world, ui::Widget& widget, GameObject* parent) {
    GameObject& object = world.Create(widget.name, parent);
    const bool active = widget.active;
    object.AddBehaviour<UiElement>(widget);
    object.SetActive(active);
    widget.active = active;
    for (const auto& child : widget.Children()) MirrorWidgets(world, *child, &object);
    return object;
}

GameObject& InstantiateLayout(World& world, const std::string& file, ui::Widget& uiParent, GameObject* parent) {
    ui::Widget& widget = uiParent.AddChild(ui::LoadLayoutFile(file));
    return MirrorWidgets(world, widget, parent);
}

}  // namespace lw
