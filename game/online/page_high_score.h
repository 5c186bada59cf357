// The new-high-score page shown after a run that set a new best: the score,
// then on a tap the mystery box page or the result page.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class PageHighScore : public Behaviour {
public:
    ObjectRef textHighScore, textTitleHighScore, textTapToContinue;

    void Update() override;
    void CallStart();
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();
};

}  // namespace lw
