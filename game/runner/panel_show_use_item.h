// The HUD timer panel of one running power-up: counts its duration down in
// physics steps, pauses the ground power-ups during flights and outside a
// run, and ends the power-up on the hero when it closes.
#pragma once

#include "game/core/modules_feedback.h"
#include "game/core/step_countdown.h"

namespace lw {

class PanelShowUseItem : public ItemTimerPanel {
public:
    // The duration in physics steps and the steps counted so far.
    StepCountdown cool;
    // Whether closing also ends the power-up on the hero.
    bool handleContent = true;

    // Bound when made, so a panel made ahead wakes without allocating.
    PanelShowUseItem();
    void Start() override;
    void FixedUpdate() override;

    void ResetTime(Vec2 newTime) override;
    void Reopen() override;
    void RemovePanel(bool handleContentInput);
    void SetClosePanel();
    void DestroyPanel();

    // The panels under Modules.containMesItems.
    static bool IsShowing(TypeItems codeItem);
    static void RemoveAll(TypeItems codeItem, bool handleContentInput);

private:
    bool Counts() const;
    void ShowFill(float fill);
    void EndPowerUp();

    ObjectRef imgProgressBar_;
    // The frame a hidden panel was shown again in; -1 once it counts.
    long reopenedInFrame_ = -1;
};

// Modules.SetPanelShowItem with icon `icon` of Modules.listIconItem (none
// past the list's end), its new panel counting down: 0 hoverboard,
// 1 sneakers, 2 magnet, 3 jetpack, 4 multiplier, 5 cable ride.
void ShowItemPanel(TypeItems codeItem, int icon);
// Their panels made ahead: one for each timed power-up in either column.
void PrepareItemPanels();

}  // namespace lw
