// The interface of one game viewport: the widget tree, touch routing, text
// focus, the script driver's look-ups and the draw list. Include this header
// for the whole module.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/widget.h"
#include "engine/ui/widgets.h"

namespace lw::ui {

inline constexpr float kReferenceWidth = 480.0f;
inline constexpr float kReferenceHeight = 800.0f;

class Ui {
public:
    Ui();

    // The root fills the viewport; its children anchor to it.
    Widget& Root() { return *root_; }

    // The game viewport in window pixels (origin bottom-left). Reference
    // units scale by its height / 800, so wider viewports gain width.
    void SetViewport(const Rect& windowPixels);
    const Rect& Viewport() const { return viewport_; }
    float Scale() const;
    Vec2 ReferenceToWindow(Vec2 reference) const;

    // Null restores the built-in estimate.
    void SetTextMeasurer(const TextMeasurer* measurer);

    void Layout();
    // Routes this frame's touches and typing, then runs the callbacks they
    // caused. Call once per frame after Input::NewFrame.
    void Update(Input& input);

    // True when touch `id` began on a widget that took or blocked it, so the
    // game does not read it as a swipe.
    bool IsTouchOverUi(int id) const;
    bool IsOverUi(Vec2 windowPixel);
    TextInput* FocusedInput();

    // The first active widget named `name`, depth-first in draw order.
    Widget* FindActive(std::string_view name);
    // Names of active, interactable buttons, in draw order.
    std::vector<std::string> ClickableNames();
    // Queues a press and a release at the centre of the active widget
    // `name`; whatever is top-most there gets them, as a finger would.
    // Returns the reason when there is no such widget, else "".
    std::string QueueClick(std::string_view name, Input& input);
    static constexpr int kScriptTouchId = 1000;

    struct ClickByName {
        int touchId = 0;
        std::string button;
    };
    // The releases of the last Update that clicked a button which QueueClick
    // of its name would press again (it is the first active widget of that
    // name and top-most at its centre), for the run recorder.
    const std::vector<ClickByName>& ClicksByName() const { return clicksByName_; }

    // Valid until the next call, which reuses its storage.
    const DrawList& BuildDrawList();

    // Travel along a scroll list's axis, in reference units, after which a
    // touch that began on a widget inside the list drags the list instead.
    static constexpr float kDragThreshold = 10.0f;

private:
    struct Press {
        int touchId = 0;
        Widget* owner = nullptr;  // null: the touch was swallowed or let go
        std::uint64_t serial = 0;
        Vec2 start{0.0f};  // viewport pixels
    };

    Vec2 ToViewport(Vec2 windowPixel) const;
    // Lets go of an owner that was destroyed or hidden since the last frame.
    void DropStaleOwner(Press& press, Notifications& out) const;
    void Begin(const Touch& touch, Notifications& out);
    void Move(Press& press, Vec2 p, Notifications& out);
    void Release(const Press& press, Vec2 p, Notifications& out);
    void Focus(TextInput* input);

    std::unique_ptr<Widget> root_;
    Rect viewport_{0.0f, 0.0f, kReferenceWidth, kReferenceHeight};
    FallbackTextMeasurer fallbackMeasurer_;
    const TextMeasurer* measurer_ = &fallbackMeasurer_;
    std::vector<Press> presses_;
    std::vector<ClickByName> clicksByName_;
    DrawList drawList_;
    TextInput* focused_ = nullptr;
    std::uint64_t focusedSerial_ = 0;
};

}  // namespace lw::ui
