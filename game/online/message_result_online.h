// The end of a race: the win or lose backdrop behind the result, and the
// dialog whose OKAY is the one place that banks a race's run.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/base/colour.h"

namespace lw {

class Input;

class ColorBGWinLose : public Behaviour {
public:
    ObjectRef background, glow;  // the two tinted pictures
    Color winBackground{0.10f, 0.45f, 0.18f, 0.6f}, loseBackground{0.50f, 0.10f, 0.10f, 0.6f};
    Color winGlow{0.55f, 1.0f, 0.45f, 0.6f}, loseGlow{1.0f, 0.45f, 0.35f, 0.6f};

    void SetColor(bool winStatus);
};

class MessageResultOnline : public Behaviour {
public:
    ObjectRef textButOkay;
    const Input* input = nullptr;  // the back key acts as OKAY
    // The main page's return to the menu.
    std::function<void()> resetGame;

    void Awake() override;
    void Update() override;

    void ShowMessageBox();
    void UpdateLanguages();
    void ButtonOkayClick();

private:
    long openedFrame_ = -1;
};

}  // namespace lw
