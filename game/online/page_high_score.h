// The new-high-score page shown after a run that set a new best: a burst
// behind the score counting up to it, then on a tap the mystery box page or
// the result page.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class Input;

class PageHighScore : public Behaviour {
public:
    ObjectRef textHighScore, textTitleHighScore, textTapToContinue;
    ObjectRef burst;  // rays behind the score; its children "Spark" fly out
    const Input* input = nullptr;  // where the back key is read; none: no back key

    void Update() override;
    void CallStart();
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();

private:
    void Celebrate(float dt);

    float celebrated_ = 0.0f;  // seconds since the page opened
};

}  // namespace lw
