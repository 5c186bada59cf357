// The race's corner panel: the opponent's picture and live view while both
// run, then the result the first of the two run ends decides ("YOU\nWIN" or
// "YOU\nLOSE"), the win ladder's bonus, and the hand-over to the result dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/base/colour.h"
#include "game/core/scene_ports.h"

namespace lw {

class RunEffectViewEnemy : public Behaviour {
public:
    ObjectRef textMessage, avatarEnemy, imageCheck, imageLoading;
    Color colorWin{0.0f, 1.0f, 0.0f, 1.0f};
    Color colorLose{1.0f, 0.0f, 0.0f, 1.0f};
    bool statusRun = false;
    bool mesWin = true;
    std::string stringTitle;
    int bonusCoins = 0;
    // Seconds from the decision to HideEffect: the length of the result's show.
    double timeShowResult = 2.0;
    // The hero stops where it is (a win); it lives outside the online pages.
    std::function<void()> stopHero;
    // The chosen character posed as winner or loser behind the result dialog.
    ObjectRef modelResultOnline;
    Vec3 pointResultModel{0.0f, -2.2f, 9.0f};
    float scaleResultModel = 1.0f;

    void Awake() override;

    void ResetView();
    void StartView(bool gameWin);
    void HideEffect();

    // The pose of the result's character while it is shown.
    std::optional<CharacterPose> ResultModelPose() const;
    // "win", "lose" or "none" (not decided since the last reset).
    std::string RaceResult() const { return statusRun ? (mesWin ? "win" : "lose") : "none"; }

private:
    void ShowMessage(const char* text, const Color& color);
    void ShowResultModel();
};

RunEffectViewEnemy* FindRaceView();

}  // namespace lw
