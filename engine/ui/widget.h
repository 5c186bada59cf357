// The widget tree: anchored layout in the 480x800 reference space, the
// active and interactable flags, and the hooks through which touches arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/base/colour.h"
#include "engine/base/rect.h"
#include "engine/ui/text_measurer.h"

namespace lw::ui {

enum class WidgetKind : std::uint8_t { Panel, Text, Image, Button, Slider, TextInput, ScrollList };

// Callbacks gathered while touches are routed and run afterwards, so that a
// callback may change or destroy the tree safely.
using Notifications = std::vector<std::function<void()>>;

// Maps reference units to viewport pixels: pixel = reference * scale + offset.
struct Transform {
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const;
};

class Widget {
public:
    explicit Widget(std::string name = {});
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual WidgetKind Kind() const { return WidgetKind::Panel; }

    // Plain properties; animations drive scale and alpha directly.
    std::string name;
    bool active = true;
    bool interactable = true;  // false also disables every descendant
    bool blocksTouches = false;  // swallows touches nothing here takes (dialog backdrops)
    // Like common UI systems: anchors are fractions of the parent's rect; the
    // pivot sits at the anchors' point plus `position`; `size` is added to
    // the anchors' span (so it is the whole size when both anchors meet).
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
    Vec2 scale{1.0f};  // about the pivot, inherited by children
    float alpha = 1.0f;  // multiplied down the tree

    Widget* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Widget>>& Children() const { return children_; }
    Widget& AddChild(std::unique_ptr<Widget> child);
    template <class W>
    W& Add(std::string childName) {
        return static_cast<W&>(AddChild(std::make_unique<W>(std::move(childName))));
    }
    // Detaches `child`; the caller decides whether it lives on.
    std::unique_ptr<Widget> RemoveChild(const Widget& child);

    bool ActiveInHierarchy() const;
    bool InteractableInHierarchy() const;
    // Depth-first, in draw order, whatever the active flags.
    Widget* FindChild(std::string_view childName);

    // Results of the last layout, in viewport pixels.
    const Rect& ScreenRect() const { return screenRect_; }
    const Rect& ClipRect() const { return clip_; }
    // Where a touch at `p` (viewport pixels) would land on this widget.
    bool HitContains(Vec2 p) const { return screenRect_.Contains(p) && clip_.Contains(p); }
    // Distinguishes a widget from a later one built at the same address.
    std::uint64_t Serial() const { return serial_; }

    // Touch hooks, positions in viewport pixels. A touch that began here is
    // delivered here until it ends or is cancelled.
    virtual bool TakesTouches() const { return false; }
    virtual void PointerDown(Vec2, Notifications&) {}
    virtual void PointerMove(Vec2, Notifications&) {}
    virtual void PointerUp(Vec2, Notifications&) {}
    virtual void PointerCancel(Notifications&) {}

    struct LayoutContext {
        const TextMeasurer* measurer = nullptr;
    };
    void Layout(const Rect& parentArea, const Transform& parentTransform, const Rect& parentClip,
                const LayoutContext& context);
    void CollectDraw(DrawList& out, float parentAlpha) const;
    // The top-most active widget under `p` that takes touches or blocks them.
    Widget* HitTest(Vec2 p);

protected:
    virtual void Draw(DrawList&, float) const {}
    // The scale actually applied; a pressed button may shrink.
    virtual Vec2 LayoutScale() const { return scale; }
    // Runs once the own rect is known, before children are laid out.
    virtual void Resolve(const LayoutContext&) {}
    // The rect children anchor to, in reference units.
    virtual Rect ChildArea() const { return layoutRect_; }
    virtual bool ClipsChildren() const { return false; }

    const Rect& LayoutRect() const { return layoutRect_; }
    const Transform& LayoutTransform() const { return transform_; }

private:
    Widget* parent_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    std::uint64_t serial_;
    Rect layoutRect_;
    Transform transform_;
    Rect screenRect_;
    Rect clip_;
};

}  // namespace lw::ui
