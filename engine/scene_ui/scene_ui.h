// Interface widgets as scene objects: each widget of a page gets a scene
// object of the same name in the same hierarchy, so game code finds, shows,
// hides and destroys interface parts the way it does with any object, and
// holds them as ObjectRef. The widget lives exactly as long as its object,
// so the interface must outlive the world's objects.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace lw {

class UiElement : public Behaviour {
public:
    explicit UiElement(ui::Widget& widget) : widget_(&widget) {}

    ui::Widget& Widget() const { return *widget_; }
    template <class W>
    W* As() const {
        return dynamic_cast<W*>(widget_);
    }

    // The widget is shown exactly while its object is active in the
    // hierarchy. An object hidden while its parent is hidden gets no
    // OnDisable, so a change of its own flag is followed too.
    void OnEnable() override { widget_->active = true; }
    void OnDisable() override { widget_->active = false; }
    void OnActiveSelfChanged() override {
        const GameObject* parent = Object().Parent();
        widget_->active = Object().ActiveSelf() && (!parent || parent->ActiveInHierarchy());
    }
    void OnDestroy() override;

private:
    ui::Widget* widget_;
};

// Mirrors `widget` and its descendants as scene objects under `parent`
// (same names, same nesting, same active flags); returns the widget's object.
GameObject& MirrorWidgets(World& world, ui::Widget& widget, GameObject* parent);

// Loads a layout file, adds it under `uiParent` and mirrors it under
// `parent`. Throws ContentError naming the file and the field.
GameObject& InstantiateLayout(World& world, const std::string& file, ui::Widget& uiParent, GameObject* parent);

// The widget of an object (or of one of its descendants named `child`).
template <class W>
W* WidgetOf(GameObject* object) {
    if (!object) return nullptr;
    auto* element = object->GetBehaviour<UiElement>();
    return element ? element->As<W>() : nullptr;
}
template <class W>
W* WidgetOf(ObjectRef ref) {
    return WidgetOf<W>(ref.Get());
}
template <class W>
W* ChildWidget(GameObject* object, std::string_view child) {
    return object ? WidgetOf<W>(object->FindDescendant(child)) : nullptr;
}

}  // namespace lw
