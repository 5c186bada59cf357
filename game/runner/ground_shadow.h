// The hero's blob shadow kept on what is under the hero (the bed, a roof),
// smaller the higher the hero flies, instead of hanging under its feet.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

// Put it on the shadow, a child of the character.
class GroundShadow : public Behaviour {
public:
    float smallestScale = 0.5f;
    float fadeHeight = 40.0f;  // the shadow is smallest this high above the ground

    void LateUpdate() override;
};

}  // namespace lw
