// Closes the distance fog in and fades the city backdrop out while the hero
// climbs during the balloon flight; enabled only for that flight.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class ChangeHeightFog : public Behaviour {
public:
    float maxHeight = 50.0f;
    Vec2 fogOrigin{70.0f, 130.0f};
    Vec2 fogMinValue{0.0f, 30.0f};
    ObjectRef lighting;       // the object with the scene's SceneLighting
    ObjectRef matBGFakeCity;  // the backdrop, whose MeshRenderer colour fades
    Vec4 colorOrigin{1.0f};

    void FixedUpdate() override;
    void ResetValue();
};

}  // namespace lw
