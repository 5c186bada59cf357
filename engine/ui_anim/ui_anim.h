// Animation of interface widgets: clip curves drive the scale, alpha and
// position of a widget and of its descendants by name path, and a behaviour
// runs a controller on unscaled time so dialogs move while the game is paused.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widget.h"

namespace lw {

// Paths are "/"-separated names of direct children below `root` ("" is the
// root); properties are scale (uniform), scale.x|y, alpha, position.x|y.
// With `scalePath`, the root's scale curves drive that child instead (a
// dialog grows its box, not the backdrop behind it). Events call the first
// behaviour method of that name on `owner`.
class UiAnimationTarget final : public AnimationTarget {
public:
    UiAnimationTarget(GameObject& owner, ui::Widget& root, std::string scalePath = {})
        : owner_(owner.Ref()), root_(root), scalePath_(std::move(scalePath)) {}
    PropertySetter ResolveProperty(const std::string& path, const std::string& property) override;
    void OnAnimationEvent(const std::string& method, const AnimationEventArg& arg) override;
    // The widget at `path`, or nullptr.
    ui::Widget* Find(const std::string& path) const;
    // Every path a curve was bound to, once each.
    const std::vector<std::string>& BoundPaths() const { return bound_; }

private:
    ObjectRef owner_;
    ui::Widget& root_;
    std::string scalePath_;
    std::vector<std::string> bound_;
};

// On a scene object that mirrors a widget (engine/scene_ui). Each time the
// object is shown, the animated widgets come back to their pose at creation
// and the controller to its default state, so a dialog hidden halfway
// through closing opens whole.
class UiAnimator : public Behaviour {
public:
    // `root` is the animated widget, by default the object's own; see
    // UiAnimationTarget for `scalePath`.
    explicit UiAnimator(std::string controller, ui::Widget* root = nullptr, std::string scalePath = {})
        : controllerName_(std::move(controller)), root_(root), scalePath_(std::move(scalePath)) {}
    ~UiAnimator() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // False (and a warning) when the controller or trigger is unknown.
    bool SetTrigger(const std::string& name);
    bool ResetTrigger(const std::string& name);
    // Jumps to the start of a state at once; false when there is none.
    bool Play(const std::string& state);
    bool IsInState(const std::string& name) const;
    Animator* Get() { return animator_ ? &*animator_ : nullptr; }

private:
    struct RestPose {
        std::string path;
        Vec2 scale{1.0f};
        Vec2 position{0.0f};
        float alpha = 1.0f;
    };

    std::string controllerName_;
    ui::Widget* root_;
    std::string scalePath_;
    std::unique_ptr<UiAnimationTarget> target_;
    std::optional<Animator> animator_;
    std::vector<RestPose> rest_;
};

// The animator on `object`, if any, fires `trigger`; false when it has none.
bool FireUiTrigger(GameObject* object, const std::string& trigger);

}  // namespace lw
