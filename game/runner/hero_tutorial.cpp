// The first-run tutorial: each step advances on its own command and changes
// the guide's text and arrow; the hoverboard step ends it or hands it to the
// head-start button.
#include "game/runner/hero_controller.h"

#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"

namespace lw {
namespace {

using M = Modules;

struct GuideChange {
    const char* text;
    float arrowAngle;  // about z; negative hides the arrow
};

// What the guide shows once the step's command has run, for steps 0 to 3.
constexpr GuideChange kGuideChanges[] = {
    {"playSwipeRight", 180.0f},
    {"playSwipeUp", 270.0f},
    {"playSwipeDown", 90.0f},
    {"playUseHoverboard", -1.0f},
};

}  // namespace

void HeroController::GuideStep(int fromStep) {
    if (M::gameGuide != "YES" || M::stepGuide != fromStep) return;
    M::stepGuide = fromStep + 1;
    GameObject* panel = M::panelGameGuide.Get();
    GameObject* text = panel ? M::GetChildObject(panel, "TextGuide") : nullptr;
    auto showText = [&](const char* key) {
        if (text && lifecycle) lifecycle->Widgets().SetText(*text, Localised(key));
    };
    if (fromStep < 4) {
        const GuideChange& change = kGuideChanges[fromStep];
        showText(change.text);
        if (GameObject* arrow = panel ? M::GetChildObject(panel, "ArrowGuide") : nullptr) {
            arrow->SetActive(change.arrowAngle >= 0.0f);
            if (change.arrowAngle >= 0.0f) arrow->SetLocalEulerAngles(Vec3(0.0f, 0.0f, change.arrowAngle));
        }
        return;
    }
    if (M::totalHeadStart < 1) {
        showText("playBeginMove");
        M::gameGuide = "NO";
        M::SaveGameGuide();
        Invoke("RemoveGuide", 1.0);
        return;
    }
    showText("playUseHoverbike");
    if (lifecycle) lifecycle->SetAllowHoverbike(true);
    if (GameObject* icon = panel ? M::GetChildObject(panel, "IconItemBuy") : nullptr; icon && lifecycle)
        lifecycle->Widgets().SetImageEnabled(*icon, true);
}

void HeroController::RemoveGuide() {
    if (GameObject* panel = M::panelGameGuide.Get()) panel->SetActive(false);
}

}  // namespace lw
