// The count-up of a number text on the result and shop pages: the number
// climbs to its target over `timeEffect` physics steps while the colour and
// size pulse up and back.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/base/colour.h"
#include "engine/base/rect.h"
#include "game/core/step_countdown.h"

namespace lw {

namespace ui {
class Text;
}

class EffectUpScore : public Behaviour {
public:
    // Below 2 steps the half effect would last no step (a division by zero),
    // so Start raises it to 2.
    int timeEffect = 10;
    int timeHalfEffect = 5;
    StepCountdown half;  // the steps of the half that is running
    Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
    int addSizeFont = 5;
    ui::Text* myText = nullptr;
    bool mesEffect = false;
    Color oldColor{1.0f};
    float oldSize = 20.0f;
    float stepScore = 0.0f;
    Color stepColor{1.0f};
    float stepSize = 0.0f;
    bool runUp = true;
    float scoreNew = 0.0f;
    float scoreRun = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    void StartEffect(float score);
};

}  // namespace lw
