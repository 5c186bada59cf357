// Names of the hero's animation kinds, for logs and the driver's dumps.
#include "game/core/game_types.h"

#include <array>

namespace lw {
namespace {

// Turns an animation kind into its name by using the enum's number as an index into this table.
// The entries must therefore stay in the order of TypeAniRun, and a new kind needs its name at the
// same position. One name too many does not compile, but one too few does: the last places are
// then empty texts.
constexpr std::array<std::string_view, kTypeAniRunCount> kAniRunNames = {
    "none", "idleMenu",
    "runNormal", "runMagnet", "runSkis", "runSkisMagnet", "runRocket", "runRocketMagnet",
    "runCable", "runCableMagnet", "runJumper", "runBonus",
    "jumpNormal", "jumpPower", "jumpMagnet", "jumpMagnetPower", "jumpSkis", "jumpSkisPower",
    "jumpSkisMagnet", "jumpSkisMagnetPower",
    "fallNormal", "fallMagnet", "fallSkis", "fallSkisMagnet", "fallRocket", "fallCable", "fallJumper",
    "moveNormalLeft", "moveMagnetLeft", "moveSkisLeft", "moveSkisMagnetLeft", "moveRocketLeft",
    "moveRocketMagnetLeft", "moveCableLeft", "moveCableMagnetLeft",
    "moveNormalRight", "moveMagnetRight", "moveSkisRight", "moveSkisMagnetRight", "moveRocketRight",
    "moveRocketMagnetRight", "moveCableRight", "moveCableMagnetRight",
    "downNormal", "downMagnet", "downSkis", "downSkisMagnet",
    "callSkis", "balloonUp", "balloonDown", "balloonDriver", "seeSideLeft", "seeSideRight",
    "wallLeftSkis", "wallRightSkis", "wallLeftSkisMagnet", "wallRightSkisMagnet",
    "dieFront", "dieBack", "dieBackScene", "dieCatch",
};

}  // namespace

std::string_view TypeAniRunName(TypeAniRun kind) {
    const int index = static_cast<int>(kind);
    // Guards the index against values cast from outside the enum: -1 or kTypeAniRunCount itself
    // gives an empty text, while 0 gives "none".
    if (index < 0 || index >= kTypeAniRunCount) return "";
    return kAniRunNames[static_cast<std::size_t>(index)];
}

}  // namespace lw
