// Fog distances and backdrop alpha as linear functions of the hero's height.
#include "game/runner/change_height_fog.h"

#include <algorithm>

#include "engine/graphics/scene_graphics.h"
#include "game/core/modules.h"

namespace lw {
namespace {

void SetFog(const ObjectRef& lighting, float start, float end) {
    GameObject* object = lighting.Get();
    auto* scene = object ? object->GetBehaviour<SceneLighting>() : nullptr;
    if (!scene) return;
    scene->fog.start = start;
    scene->fog.end = end;
}

void SetBackdropColour(const ObjectRef& backdrop, const Vec4& colour) {
    GameObject* object = backdrop.Get();
    if (auto* renderer = object ? object->GetBehaviour<MeshRenderer>() : nullptr) renderer->material.baseColour = colour;
}

}  // namespace

void ChangeHeightFog::FixedUpdate() {
    const GameObject* hero = Modules::mainCharacter.Get();
    if (!hero || Modules::statusGame != StatusGame::flyScene) return;
    // No climb range: closed at once rather than dividing by zero.
    const float h = maxHeight > 0.0f ? hero->Position().y / maxHeight : 1.0f;
    SetFog(lighting, std::max(fogOrigin.x - h * fogOrigin.x, fogMinValue.x),
           std::max(fogOrigin.y - h * fogOrigin.y, fogMinValue.y));
    SetBackdropColour(matBGFakeCity, Vec4(Vec3(colorOrigin), std::max(1.0f - h, 0.0f)));
}

void ChangeHeightFog::ResetValue() {
    SetFog(lighting, fogOrigin.x, fogOrigin.y);
    SetBackdropColour(matBGFakeCity, colorOrigin);
}

}  // namespace lw
