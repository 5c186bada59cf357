// The mystery box's prize: the kind a roll of 0..99 picks, the amount a
// template's range gives, and the prize added to the player's stock.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"

namespace lw {

class Random;

// The data of one prize template, in the order of the kinds.
struct ItemBonusInformation {
    int codeItem = 0;
    int indexInfo = 0;          // entry of otherNameItemBonus / otherInfoItemBonus
    Vec2 valueItem{0.0f};       // the amount's range, both ends included
    std::string sprite;         // what the page shows of it
};

enum class PrizeKind { coins = 0, keys = 1, hoverboards = 2, headStarts = 3, scoreBoosters = 4 };
inline constexpr int kPrizeKinds = 5;

struct Prize {
    PrizeKind kind = PrizeKind::coins;
    int amount = 0;
};

// 0-39 coins, 40-59 keys, 60-74 hoverboards, 75-89 head starts, 90-99 score boosters.
PrizeKind PrizeKindOf(int roll);
// `rolled` rounded, halves to even; coins at least 100, in whole hundreds.
int PrizeAmount(PrizeKind kind, float rolled);
// One box: the kind, then the amount from that kind's template (0 without
// one).
Prize RollPrize(Random& random, const std::vector<ItemBonusInformation>& templates);
// Adds and saves the prize, the capped stocks at most up to their caps and no
// total past the int range.
void AddPrize(const Prize& prize);
// "x" after the counted kinds, nothing after the packages.
const char* PrizeSuffix(PrizeKind kind);

}  // namespace lw
