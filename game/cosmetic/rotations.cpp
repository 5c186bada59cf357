// Sky, quad and speed-line rotations.
#include "game/cosmetic/rotations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/core/modules.h"

namespace lw {

// Sets the turn of three decorations in different ways. The sky's angle comes straight from the
// game time, so skipped updates lose nothing; quads add a small turn each fixed step; the speed
// lines get a yaw worked out from the screen's shape.
void RotateSkyBox::Update() {
    if (Modules::reducedEffect > 1) return;
    GameObject* sky = myMatSky ? myMatSky.Get() : &Object();
    if (!sky) return;
    const double angle = std::fmod(GetWorld().GetClock().Time() * double(speed), 360.0);
    sky->SetLocalEulerAngles(Vec3(0.0f, float(angle), 0.0f));
}

void RotateQuads::FixedUpdate() {
    const float degrees = speedRotate * GetWorld().GetClock().FixedDeltaTime();
    // Multiplying on the right turns about the object's own axis, whatever its present tilt.
    Object().SetLocalRotation(Object().LocalRotation() * glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
}

float RotateParticleSpeed::Angle(int width, int height, float numChange) {
    // Whole-number division: 480x800 gives 0 and, with numChange 15, -135 degrees; 900x800 gives 1
    // and -110.
    const int r = height > 0 ? width / height : 0;
    const float a = (-120.0f - numChange) + numChange * float(r) * 1.6666666f;
    return std::clamp(a, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    // The game view is always letterboxed to the reference screen.
    Object().SetLocalEulerAngles(Vec3(0.0f, Angle(kReferenceWidth, kReferenceHeight, numChange), 0.0f));
}

}  // namespace lw
