// Small behaviours that interface animations and objects call by name: hide
// the box when its close has played, sound a dialog's opening, and sound a
// banner whenever it is shown.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class DeactiveMessageBox : public Behaviour {
public:
    void Awake() override;
    void DeactiveBox();
    void PlayAudioShow();
};

class PlayAudioOnEnable : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace lw
