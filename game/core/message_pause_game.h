// The pause dialog of a run and its 3-2-1 resume countdown. Pausing stops
// the game clock (time scale 0) and leaves statusGame alone; the countdown's
// number is animated on unscaled time and restarts the clock at its end.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/base/math.h"

namespace lw {

class Input;

class MessagePauseGame : public Behaviour {
public:
    ObjectRef countTimeResume;  // the countdown dialog
    ObjectRef effectCount;      // template of the counting number
    ObjectRef butShareVideo;    // not offered: it has no behaviour
    ObjectRef textSetting, textGoHome, textButUpVideo;
    // Leaves the run for the menu: the lifecycle's quit and the page's reset.
    std::function<void()> quitRun;
    // Where the back key is read; none: the back key does nothing.
    const Input* input = nullptr;

    void Awake() override;
    void Update() override;  // the back key resumes

    void ShowMessageBox();
    void UpdateLanguages();
    // Resume; ignored while a countdown already runs.
    void ButtonCloseClick();
    // Quit; ignored once the countdown runs, which would restart the clock in the menu.
    void ButtonHomeClick();
    bool Counting() const;

private:
    long openedFrame_ = -1;  // the back press that paused must not also resume
};

class MessageTimeCount : public Behaviour {
public:
    ObjectRef effectTimeShow;
    Vec3 pointShow{0.0f, -35.0f, 0.0f};
    int numberBegin = 3;
    ObjectRef textStartIn;

    void StartCount();
};

// On the counting number; its animation calls UpdateValueCount once a second.
class UpdateCountTime : public Behaviour {
public:
    ObjectRef parentMe;
    int timeBegin = 3;

    void Awake() override;
    void Start() override;
    void UpdateValueCount();

private:
    void Show();
};

}  // namespace lw
