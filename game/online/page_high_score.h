// The new-high-score page shown after a run that set a new best: a burst
// behind the score counting up to it and the character running in to cheer,
// then on a tap the mystery box page or the result page.
#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "game/core/scene_ports.h"

namespace lw {

class Input;

class PageHighScore : public Behaviour {
public:
    ObjectRef textHighScore, textTitleHighScore, textTapToContinue;
    ObjectRef burst;  // rays behind the score; its children "Spark" fly out
    // The character runs in below the score from pointBeginHero to
    // pointShowHero (points of the camera's view: right, up, ahead), turned
    // by angleBeginHero from facing the viewer, then cheers facing it.
    Vec3 pointBeginHero{3.6f, -2.6f, 7.0f};
    Vec3 pointShowHero{0.0f, -2.6f, 7.0f};
    float angleBeginHero = 90.0f;
    float speedMove = 3.0f;  // units per second
    ObjectRef myHero;
    const Input* input = nullptr;  // where the back key is read; none: no back key

    void Update() override;
    void CallStart();
    void TapToContinue();
    void MovePageOver();
    void ChangeAllLanguage();
    // How the character on show stands, when there is one.
    std::optional<CharacterPose> HeroPose() const;

private:
    void Celebrate(float dt);
    void ShowHero();
    void WalkHero(float dt);

    float celebrated_ = 0.0f;  // seconds since the page opened
    Vec3 heroAt_{0.0f};        // where the character is, in the camera's view
    bool heroArrived_ = false;
};

}  // namespace lw
