// The shop's rows: a single-use item's buy button and count line, an
// upgrade's buy button and its price and level bar. Prices come from data
// (`costItem`, the level), never from what a label shows.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace lw {

// The count a single-use item's code stands for (0 coins, 1 keys,
// 2 hoverboards, 4 head starts, 5 score boosters), or none.
int* SingleItemCount(int codeItem);
// The note of a count line: "You have: N", or the box's "opens right away".
std::string SingleItemLine(int codeItem);

class BuyItemController : public Behaviour {
public:
    int codeItem = 0;
    ObjectRef textTotal;

    void Start() override { LoadDataNow(); }
    void LoadDataNow();
};

class ButtonBuyItem : public Behaviour {
public:
    int codeItem = 2;
    int costItem = 0;  // coins; the price label only shows it
    ObjectRef textCost, textNote, textCoin;
    Vec4 colorNotCoin{1.0f, 0.0f, 0.0f, 1.0f};
    // Opens the box page on a bought box; none: the shop stays open.
    std::function<void()> openBox;

    void Awake() override;
    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();

private:
    void Fail(const std::string& key);
    Vec4 originColorNote_{1.0f};
};

// The level a power-up's upgrade code stands for (0 jetpack, 1 sneakers,
// 2 magnet, 3 multiplier, 4 hoverbike, 5 hoverboard), or none.
int* UpgradeLevel(int codeItem);

class UpgradesController : public Behaviour {
public:
    int codeItem = 0;
    ObjectRef progressBox, textCost, textNote;
    float maxCost = 256000.0f;

    void Start() override;
    void LoadDataNow();
};

class ButtonUpgradesItem : public Behaviour {
public:
    int codeItem = 0;
    ObjectRef progressBox, textCost, textNote, textCoin;
    ObjectRef row;  // the row's UpgradesController
    Vec4 colorError{1.0f, 0.0f, 0.0f, 1.0f};

    void Awake() override;
    void Start() override;
    void ButtonClick();
    void ShowError(const std::string& text);
    void ReturnValueTotal();

private:
    Vec4 originColorNote_{1.0f};
};

}  // namespace lw
