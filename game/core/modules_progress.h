// Modules fields of the player's progress: totals, unlocks and the upgrade
// levels with the power-up duration table.
#pragma once

#include "game/core/modules_field_list.h"

// clang-format off
#define LW_MODULES_PROGRESS_FIELDS(X) \
    X(int, versionCode, 2) \
    X(int, totalKey, 10) \
    X(int, totalCoin, 0) \
    X(float, totalScore, 100.0f) \
    X(float, totalScoreNow, 0.0f) \
    X(int, totalSkis, 5) \
    X(int, totalScoreBooster, 0) \
    X(int, totalHeadStart, 0) \
    X(int, totalMysteryBox, 0) \
    X(int, maxHoverboard, 9999) \
    X(int, maxHeadstart, 10) \
    X(int, maxScorebooster, 7) \
    X(StringList, listHeroUnlock, {"001"}) \
    X(StringList, listSkisUnlock, {"001"}) \
    X(std::string, codeHeroUse, "001") \
    X(std::string, codeSkisUse, "001") \
    X(std::string, codeSkisReward, "002") \
    X(std::string, codeHeroReward, "002") \
    X(int, bonusFirst, 0) \
    X(int, bonusWin, 0) \
    X(int, totalWin, 0) \
    X(int, levelUpgradePower, 0) \
    X(int, levelUpgradeMagnet, 0) \
    X(int, levelUpgradeRocket, 0) \
    X(int, levelUpgradeXPoint, 0) \
    X(int, levelUpgradeCable, 0) \
    X(int, levelUpgradeSkis, 0) \
    X(int, maxLevelItem, 10) \
    X(float, timeAddPerLevel, 3.0f) \
    X(Vec2, timeUseSkis, Vec2(10.0f, 12.0f)) \
    X(Vec2, timeUsePower, Vec2(5.0f, 10.0f)) \
    X(Vec2, timeUseMagnet, Vec2(5.0f, 10.0f)) \
    X(Vec2, timeUseRocket, Vec2(5.0f, 10.0f)) \
    X(Vec2, timeUseXPoint, Vec2(5.0f, 10.0f)) \
    X(Vec2, timeUseCable, Vec2(5.0f, 10.0f))
// clang-format on

namespace lw {

// Holds the player's totals, unlocks, upgrade levels and base durations as static fields, one copy
// for the whole program. The list above is expanded here into declarations and by ResetModules
// into assignments, so a starting value such as 10 keys is written once and cannot differ between
// the two.
struct ModulesProgress {
    // X(int, totalKey, 10) becomes "static inline int totalKey = 10;", with the semicolon supplied
    // by the macro. Being inline, the fields can be defined in a header that several sources
    // include.
    LW_MODULES_PROGRESS_FIELDS(LW_MODULES_DECLARE_FIELD)
};

}  // namespace lw
