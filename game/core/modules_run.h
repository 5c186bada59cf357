// Modules fields of the run in progress: state, speed, score, power-up flags,
// the track's distances, its resume point and the tutorial.
#pragma once

#include "game/core/game_types.h"
#include "game/core/modules_field_list.h"

// clang-format off
#define LW_MODULES_RUN_FIELDS(X) \
    X(StatusGame, statusGame, StatusGame::menu) \
    X(float, speedGame, 0.78f) \
    X(float, maxSpeedGame, 1.5f) \
    X(float, moreSpeedAni, 0.0f) \
    X(float, maxSpeedAni, 1.75f) \
    X(float, speedAddMoreUse, 1.0f) \
    X(float, speedAddUseRocket, 2.0f) \
    X(float, speedSlowCollider, 0.0f) \
    X(int, coinPlayer, 0) \
    X(float, scorePlayer, 0.0f) \
    X(int, xPointPlayer, 1) \
    X(int, numberXpoint, 1) \
    X(int, timeSaveMe, 0) \
    X(int, distanceEnemy, 1) \
    X(int, timeFarEnemy, 5) \
    X(bool, allowUseHoverbike, true) \
    X(bool, startBonusRoad, false) \
    X(bool, runAffterDownBonus, false) \
    X(bool, runGameOverEffect, false) \
    X(bool, getPointFirst, false) \
    X(bool, showScorePlay, false) \
    X(bool, autoTapPlay, false) \
    X(std::string, nextPageOpenBox, "ShowAchievement") \
    X(int, oldTypeMessage, 2) \
    X(bool, useSkis, false) \
    X(bool, usePower, false) \
    X(bool, useMagnet, false) \
    X(bool, useRocket, false) \
    X(bool, useJumper, false) \
    X(bool, useXPoint, false) \
    X(bool, useCable, false) \
    X(bool, useBonus, false) \
    X(float, rangeReborn, 100.0f) \
    X(float, rangeRunObj, 100.0f) \
    X(float, rangeShowCoin, 50.0f) \
    X(float, rangeTakeOff, 30.0f) \
    X(float, rangeHireBack, 10.0f) \
    X(float, timeShowChest, 1.5f) \
    X(int, indexTypeTerrain, 0) \
    X(int, indexRunTerrain, 0) \
    X(float, pointRunTerrain, 0.0f) \
    X(float, pointHeroTerrain, 0.0f) \
    X(std::string, listCodeTerrain, "") \
    X(std::string, gameGuide, "YES") \
    X(int, stepGuide, 0)
// clang-format on

namespace lw {

// Holds the state that the parts of the game share during a run, together with its starting
// values. The list above is the single source: it is expanded here into static members and again
// by the field registry, so a new entry appears in both. The main page moves statusGame to play
// when the intro ends, and the progress loader overwrites the track's resume point and gameGuide
// with stored values.
struct ModulesRun {
    // The third argument holds until something assigns the field. Leaving a run does not bring it
    // back by itself, so a flag that must be clear for the next run needs an explicit reset.
    LW_MODULES_RUN_FIELDS(LW_MODULES_DECLARE_FIELD)
};

}  // namespace lw
