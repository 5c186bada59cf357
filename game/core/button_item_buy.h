// A run-start item button (head start or score booster): spends one of the
// player's items to start it, finishes the tutorial at its head-start step,
// and closes when the last one is spent.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace lw {

class PageMainGame;

class ButtonItemBuy : public Behaviour {
public:
    explicit ButtonItemBuy(PageMainGame& page) : page_(page) {}

    void Awake() override;
    void ClickButton();
    // The remaining buttons drop into the place this one leaves.
    void AddForeDown();

    std::string codeItem;
    static constexpr float kSpacing = 120.0f;  // reference units between stacked buttons

private:
    void FinishGuide();
    void ShowCount(int count);

    PageMainGame& page_;
};

}  // namespace lw
