// A controller-driven animator whose clips move interface widgets: "scale"
// and "alpha" of the widget at the clip's path, with events calling the named
// methods of the behaviours on the animator's own object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widget.h"

namespace lw {

class WidgetAnimationTarget;

class WidgetAnimator : public Behaviour {
public:
    // `root` is the widget of path ""; `scaled`, when given, takes the root's
    // "scale" curves (a dialog grows its box, not its backdrop). Runs on
    // unscaled time, so dialogs also animate while the game is paused.
    WidgetAnimator(std::string controller, ui::Widget& root, ui::Widget* scaled = nullptr);
    ~WidgetAnimator() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // False (and a warning) when the controller has no such trigger.
    bool SetTrigger(const std::string& name);
    bool IsInState(const std::string& name) const;

private:
    std::string controllerName_;
    ui::Widget& root_;
    ui::Widget* scaled_;
    std::unique_ptr<WidgetAnimationTarget> target_;
    std::optional<Animator> animator_;
};

}  // namespace lw
