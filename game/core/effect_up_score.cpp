// The count-up steps: a growing half, one turning step, a shrinking half and
// a final step that puts the text back as it was.
#include "game/core/effect_up_score.h"

#include <algorithm>
#include <string>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/rounding.h"

namespace lw {

void EffectUpScore::Start() {
    timeEffect = std::max(timeEffect, 2);
    timeHalfEffect = timeEffect / 2;
    myText = WidgetOf<ui::Text>(&Object());
    if (!myText) return;
    oldColor = myText->style.color;
    oldSize = myText->style.fontSize;
}

void EffectUpScore::StartEffect(float score) {
    if (!myText) Start();  // called before the first frame
    scoreNew = score;
    stepScore = score / float(timeEffect);
    stepColor = (colorEffect - oldColor) / float(timeHalfEffect);
    stepSize = float(addSizeFont) / float(timeHalfEffect);
    scoreRun = 0.0f;
    half.Start(timeHalfEffect);
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect || !myText) return;
    scoreRun = std::min(scoreRun + stepScore, scoreNew);
    myText->content = std::to_string(RoundToInt(scoreRun));
    if (half.Step()) {
        myText->style.color += runUp ? stepColor : -stepColor;
        myText->style.fontSize = float(RoundToInt(myText->style.fontSize + (runUp ? stepSize : -stepSize)));
    } else if (runUp) {
        runUp = false;
        half.Start(timeHalfEffect);
    } else {
        mesEffect = false;
        myText->content = std::to_string(RoundToInt(scoreNew));
        myText->style.color = oldColor;
        myText->style.fontSize = float(RoundToInt(oldSize));
    }
}

}  // namespace lw
