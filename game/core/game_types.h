// The enums shared by every part of the game: game state, item kinds, hero
// states, contact sides, obstacle and fall kinds, and the hero's animation kinds.
#pragma once

#include <string_view>

namespace lw {

// A run in play ends by moving from play to over. The testCrash field makes that same move and
// refuses it from any other state.
enum class StatusGame { menu = 0, start = 1, play = 2, pause = 3, flyScene = 4, over = 5, bonusEffect = 6, stop = 7 };

// ModulesFeedback matches a shown timer panel to a pickup by this value, so a second magnet resets
// the running magnet panel instead of opening another. For hoverboard the new panel also shows
// totalSkis - 1.
enum class TypeItems {
    coin = 0, key = 1, sneaker = 2, magnet = 3, jetpack = 4, trampoline = 5, xpoint = 6, hoverboard = 7,
    scoreBooster = 8, headStart = 9, mysteryBox = 10, hoverbike = 11, balloon = 12, missions = 13,
    challenge = 14, nextGate = 15, roadBonus = 16, boxBonus = 17, startTunner = 18, endTunner = 19,
};

enum class StatusHero { idle = 0, run = 1, jump = 2, down = 3, left = 4, right = 5, fall = 6, fallA = 7, fallB = 8, fallC = 9 };

// Right comes before left here, while StatusHero has left before right, so a cast between the two
// mixes up the sides.
enum class TypeCollider { top = 0, bottom = 1, right = 2, left = 3, front = 4, slower = 5 };

enum class TypeBarrier { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

enum class TypeFalling { front = 0, back = 1, backScene = 2, policeCatch = 3 };

// The numbers differ from TypeItems, where magnet is 3, sneaker 2 and hoverboard 7. Convert by
// name, not by cast.
enum class TypeMagnet { magnet = 0, sneaker = 1, hoverboard = 2 };

// The values run from 0 to 60 without a gap. The left moves 27..34 and right moves 35..42 share
// one order, so moveSkisLeft (29) plus 8 is moveSkisRight (37).
enum class TypeAniRun {
    none = 0, idleMenu = 1,
    runNormal = 2, runMagnet = 3, runSkis = 4, runSkisMagnet = 5, runRocket = 6, runRocketMagnet = 7,
    runCable = 8, runCableMagnet = 9, runJumper = 10, runBonus = 11,
    jumpNormal = 12, jumpPower = 13, jumpMagnet = 14, jumpMagnetPower = 15, jumpSkis = 16, jumpSkisPower = 17,
    jumpSkisMagnet = 18, jumpSkisMagnetPower = 19,
    fallNormal = 20, fallMagnet = 21, fallSkis = 22, fallSkisMagnet = 23, fallRocket = 24, fallCable = 25,
    fallJumper = 26,
    moveNormalLeft = 27, moveMagnetLeft = 28, moveSkisLeft = 29, moveSkisMagnetLeft = 30, moveRocketLeft = 31,
    moveRocketMagnetLeft = 32, moveCableLeft = 33, moveCableMagnetLeft = 34,
    moveNormalRight = 35, moveMagnetRight = 36, moveSkisRight = 37, moveSkisMagnetRight = 38,
    moveRocketRight = 39, moveRocketMagnetRight = 40, moveCableRight = 41, moveCableMagnetRight = 42,
    downNormal = 43, downMagnet = 44, downSkis = 45, downSkisMagnet = 46,
    callSkis = 47, balloonUp = 48, balloonDown = 49, balloonDriver = 50, seeSideLeft = 51, seeSideRight = 52,
    wallLeftSkis = 53, wallRightSkis = 54, wallLeftSkisMagnet = 55, wallRightSkisMagnet = 56,
    dieFront = 57, dieBack = 58, dieBackScene = 59, dieCatch = 60,
};

// One more than the last kind, dieCatch = 60. It is written by hand, so a kind added at the end
// must raise it.
inline constexpr int kTypeAniRunCount = 61;

// The kind's own name ("runNormal"), or "" for a value outside 0..60.
std::string_view TypeAniRunName(TypeAniRun kind);

// Reward kinds, also the index into Modules::listIconBonus.
inline constexpr int kRewardCoins = 0;
inline constexpr int kRewardKeys = 1;
inline constexpr int kRewardHoverboards = 2;
inline constexpr int kRewardHeadStarts = 3;
// The upper bound of the range check in BonusMissionsChallenge: 5 is logged and ignored. A new
// kind needs this bound moved, a case in that switch and an icon at its index.
inline constexpr int kRewardScoreBoosters = 4;

}  // namespace lw
