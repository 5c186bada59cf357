// The new-high-score page's behaviour: its texts, the back key and the way
// on to the mystery box page or the result page.
#include "game/online/page_high_score.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/online/page_achievement.h"
#include "game/online/page_texts.h"

namespace lw {

using namespace online;

namespace {

// Rises past 1 and settles back, for the burst's pop.
float Overshoot(float t) {
    // The curve starts at 0, peaks near 1.1 at about t = 0.58 and ends at exactly 1. At t = 0.5, u
    // is -0.5 and the result is 1 + 0.25 * 0.35 = 1.0875. The clamp holds it at 1 afterwards.
    const float u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    return 1.0f + u * u * (2.7f * u + 1.7f);
}

}  // namespace

// Unscaled time keeps the burst and the walk moving even when the game's time scale is slowed or
// zero.
void PageHighScore::Update() {
    if (input && input->HasGesture(Gesture::Back)) TapToContinue();
    const float dt = GetWorld().GetClock().UnscaledDeltaTime();
    Celebrate(dt);
    WalkHero(dt);
}

void PageHighScore::CallStart() {
    ChangeAllLanguage();
    CountUp(textHighScore, Modules::totalScore);
    // Clearing the timer and celebrating with 0 puts the burst at scale 0 at once, so a reopened
    // page does not show its last size until the next Update.
    celebrated_ = 0.0f;
    Celebrate(0.0f);
    ShowHero();
}

void PageHighScore::ShowHero() {
    // The old character goes first, so reopening does not leave two. With the reference cleared,
    // an early return below leaves WalkHero and HeroPose nothing to work on.
    if (GameObject* old = myHero.Get()) GetWorld().DestroyImmediate(old);
    myHero = {};
    heroArrived_ = false;
    GameObject* page = Modules::containHighScore.Get();
    ScenePorts* ports = CurrentPorts();
    if (!page || !ports || !ports->createCharacterDisplay) return;
    GameObject* model = ports->createCharacterDisplay(*page, CharacterPose::run);
    if (!model) return;
    myHero = model->Ref();
    heroAt_ = pointBeginHero;
    PlaceBeforeCamera(*model, heroAt_, 1.0f, angleBeginHero);
}

std::optional<CharacterPose> PageHighScore::HeroPose() const {
    const GameObject* hero = myHero.Get();
    if (!hero || !hero->ActiveInHierarchy()) return std::nullopt;
    return heroArrived_ ? CharacterPose::cheer : CharacterPose::run;
}

// The walk is kept in the camera's view, since the camera may still be
// settling after the crash.
void PageHighScore::WalkHero(float dt) {
    GameObject* hero = myHero.Get();
    if (!hero) return;
    if (!heroArrived_) {
        const Vec3 to = pointShowHero - heroAt_;
        const float step = speedMove * dt;
        // A remainder no longer than the step counts as arrival. This prevents overshooting and
        // keeps a zero vector out of normalize. The default 3.6 units at 3 per second take about
        // 1.2 seconds.
        heroArrived_ = glm::length(to) <= step;
        heroAt_ = heroArrived_ ? pointShowHero : heroAt_ + glm::normalize(to) * step;
        // The pose changes once, on the frame of arrival, since this block is skipped afterwards.
        if (ScenePorts* ports = CurrentPorts(); heroArrived_ && ports && ports->poseCharacterDisplay)
            ports->poseCharacterDisplay(*hero, CharacterPose::cheer);
    }
    PlaceBeforeCamera(*hero, heroAt_, 1.0f, heroArrived_ ? 0.0f : angleBeginHero);
}

void PageHighScore::Celebrate(float dt) {
    celebrated_ += dt;
    auto* rays = WidgetOf<ui::Widget>(burst);
    if (!rays) return;
    const float pulse = 1.0f + 0.05f * std::sin(celebrated_ * 3.0f);
    rays->scale = Vec2(Overshoot(celebrated_ / 0.6f) * pulse);
    // The sparks fly out from the score once a second and a half, fading.
    const float flight = std::fmod(celebrated_, 1.5f) / 1.5f;
    const auto& sparks = rays->Children();
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        // Odd sparks are turned by half a step to break up the ring: with 8 sparks the angles run
        // 0, 67.5, 90, 157.5 degrees and so on.
        const float angle = 6.2831853f * (float(i) + 0.5f * float(i % 2)) / float(sparks.size());
        // The reach eases out from 40 to 230; halfway through the flight it is already 40 + 190 *
        // 0.75 = 182.5.
        const float reach = 40.0f + 190.0f * (1.0f - (1.0f - flight) * (1.0f - flight));
        sparks[i]->position = Vec2(std::cos(angle), std::sin(angle)) * reach;
        sparks[i]->alpha = 1.0f - flight;
    }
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
        // The page to follow is named before the box page is activated and started.
        Modules::nextPageOpenBox = "ShowAchievement";
        box->SetActive(true);
        SetShown(Modules::containHighScore, false);
        ScenePorts* ports = CurrentPorts();
        if (GameObject* camera = Modules::GetChildObject(box, "MainCamera"); camera && ports && ports->callStartPage)
            ports->callStartPage(*camera);
        return;
    }
    GameObject* result = Modules::containAchievement.Get();
    // Without a result page this one stays shown, so the player is not left with an empty screen.
    if (!result) return;
    result->SetActive(true);
    SetShown(Modules::containHighScore, false);
    if (GameObject* camera = Modules::GetChildObject(result, "MainCamera"))
        if (auto* page = camera->GetBehaviour<PageAchievement>()) page->CallStart();
}

}  // namespace lw
