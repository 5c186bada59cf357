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
    float countUpSeconds = 1.5f;
    const Input* input = nullptr;  // where the back key is read; none: no back key

    void Update() override;
    void CallStart();
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();

    // The score as shown while it counts up.
    int ShownScore() const { return shownScore_; }

private:
    void Celebrate(float dt);

    float celebrated_ = 0.0f;  // seconds since the page opened
    int shownScore_ = 0;
};

}  // namespace lw
