// Small helpers the online pages share: localised texts in the language's
// font, the button sound and the main page's return calls.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace lw::online {

void SetText(ObjectRef text, const std::string& value);
// Counts the number text up from 0 to `value` with its EffectUpScore; a text
// without one shows the value at once.
void CountUp(ObjectRef text, float value);
// The localised `key` in font A of the current language.
void SetLocalised(ObjectRef text, std::string_view key);
void SetTextColour(ObjectRef text, const Vec4& colour);
void PlayButtonSound();
void SetShown(ObjectRef object, bool shown);
// The world point at `point` of the main camera's view (right, up, ahead).
Vec3 CameraViewPoint(World& world, const Vec3& point);
// Puts a 3D model on show there, scaled, facing the viewer turned by `turn` degrees.
void PlaceBeforeCamera(GameObject& model, const Vec3& point, float scale, float turn = 0.0f);
// Back to the main page: reset it when the run is over, else start at once
// when `startNow`.
void ReturnToMainPage(World& world, bool startNow);

}  // namespace lw::online
