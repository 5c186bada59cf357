// The new-high-score page's behaviour: its texts, the back key and the way
// on to the mystery box page or the result page.
#include "game/online/page_high_score.h"

#include "engine/input/input.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/scene_ports.h"
#include "game/online/page_achievement.h"
#include "game/online/page_texts.h"

namespace lw {

using namespace online;

void PageHighScore::Update() {
    if (input && input->HasGesture(Gesture::Back)) TapToContinue();
}

void PageHighScore::CallStart() {
    ChangeAllLanguage();
    SetText(textHighScore, std::to_string(RoundToInt(Modules::totalScore)));
}

void PageHighScore::ChangeAllLanguage() {
    SetLocalised(textTitleHighScore, "otherNewHighScore");
    SetLocalised(textTapToContinue, "otherTapContinue");
}

void PageHighScore::TapToContinue() {
    PlayButtonSound();
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    GameObject* box = Modules::containOpenBox.Get();
    if (Modules::totalMysteryBox >= 1 && box) {
        Modules::nextPageOpenBox = "ShowAchievement";
        box->SetActive(true);
        SetShown(Modules::containHighScore, false);
        ScenePorts* ports = CurrentPorts();
        if (GameObject* camera = Modules::GetChildObject(box, "MainCamera"); camera && ports && ports->callStartPage)
            ports->callStartPage(*camera);
        return;
    }
    GameObject* result = Modules::containAchievement.Get();
    if (!result) return;
    result->SetActive(true);
    SetShown(Modules::containHighScore, false);
    if (GameObject* camera = Modules::GetChildObject(result, "MainCamera"))
        if (auto* page = camera->GetBehaviour<PageAchievement>()) page->CallStart();
}

}  // namespace lw
