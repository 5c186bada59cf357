// The new-high-score page shown after a run that set a new best: the score,
// then on a tap the mystery box page or the result page.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class Input;

class PageHighScore : public Behaviour {
public:
    ObjectRef textHighScore, textTitleHighScore, textTapToContinue;
    const Input* input = nullptr;  // where the back key is read; none: no back key

    void Update() override;
    void CallStart();
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();
};

}  // namespace lw
