// Shared page helpers. Missing widgets are skipped, so a page with a leaner
// layout still works.
#include "game/online/page_texts.h"

#include <cmath>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/effect_up_score.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/rounding.h"
#include "game/language/all_languages.h"

namespace lw::online {

void SetText(ObjectRef text, const std::string& value) {
    if (auto* widget = WidgetOf<ui::Text>(text)) widget->content = value;
}

// The target is stored nowhere here: a text with the effect gets it through StartEffect, one
// without gets the rounded number, and an empty reference is skipped by SetText.
void CountUp(ObjectRef text, float value) {
    GameObject* object = text.Get();
    auto* effect = object ? object->GetBehaviour<EffectUpScore>() : nullptr;
    if (!effect) {
        SetText(text, std::to_string(RoundToInt(value)));
        return;
    }
    SetText(text, "0");  // not the number of the last opening, until the first step
    effect->StartEffect(value);
}

// Steps along the camera's own axes, so a point {0, 0, 7} lies 7 units straight ahead however the
// camera is turned. Without a main camera the point comes back unchanged, as a world point.
Vec3 CameraViewPoint(World& world, const Vec3& point) {
    const GameObject* camera = world.FindWithTag("MainCamera");
    if (!camera) return point;
    return camera->Position() + camera->Right() * point.x + camera->Up() * point.y + camera->Forward() * point.z;
}

void PlaceBeforeCamera(GameObject& model, const Vec3& point, float scale, float turn) {
    const GameObject* camera = model.GetWorld().FindWithTag("MainCamera");
    if (!camera) return;
    model.SetPosition(CameraViewPoint(model.GetWorld(), point));
    model.SetLocalScale(Vec3(scale));
    const Vec3 ahead = camera->Forward();
    // Only the camera's heading is used, so the model stays upright when the camera looks up or
    // down. A camera looking along +z gives 0 and the model turns 180 to face it; one looking
    // along +x gives 90 and the model turns 270.
    model.SetRotation(QuatFromEuler(Vec3(0.0f, 180.0f + turn + glm::degrees(std::atan2(ahead.x, ahead.z)), 0.0f)));
}

void SetLocalised(ObjectRef text, std::string_view key) {
    if (auto* widget = WidgetOf<ui::Text>(text)) {
        // Text and font change together, both by the current language index, so the font matches
        // the language of the words.
        widget->content = AllLanguages::Get(key, Modules::indexLanguage);
        widget->style.fontId = AllLanguages::FontA(Modules::indexLanguage);
    }
}

void SetTextColour(ObjectRef text, const Vec4& colour) {
    if (auto* widget = WidgetOf<ui::Text>(text)) widget->style.color = colour;
}

void PlayButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void SetShown(ObjectRef object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void ReturnToMainPage(World& world, bool startNow) {
    SetShown(Modules::containMainGame, true);
    GameObject* camera = world.FindWithTag("MainCamera");
    PageMainGame* page = camera ? camera->GetBehaviour<PageMainGame>() : nullptr;
    if (!page) return;
    // A finished run is reset even when startNow is true; startNow counts only in the other
    // states.
    if (Modules::statusGame == StatusGame::over)
        page->ResetGame();
    else if (startNow)
        page->CheckTapNow();
}

}  // namespace lw::online
