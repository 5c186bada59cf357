// The hero's animation: the rule that plays a kind's clip at its speed, the
// checks on the kind now playing, and the clip each running style uses.
#include "game/runner/hero_controller.h"

#include <array>

#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "game/core/modules.h"

namespace lw {
namespace {

using M = Modules;

// Chooses and starts the hero's clips. typeAniRun_ holds the running style and picks a slot name
// from the tables, PickClip turns the slot into a clip name, and CallAniNew plays it and records
// its kind in mesAniRunNow_, which the range checks then read. Tables, offsets and ranges all rest
// on the order of the TypeAniRun values, so a kind moved or inserted there must be matched here.
// As maxSpeed, kNoCap turns the speed limit off.
constexpr float kNoCap = -1.0f;

int Kind(TypeAniRun kind) { return static_cast<int>(kind); }

// Both ends belong to the range.
bool InRange(TypeAniRun kind, TypeAniRun first, TypeAniRun last) {
    return Kind(kind) >= Kind(first) && Kind(kind) <= Kind(last);
}

// Slots by running style, runNormal first, in the order of the kinds.
constexpr std::array<const char*, 9> kRunSlots{"aniRunNormal", "aniRunMagnet",      "aniRunSkis",
                                               "aniRunSkisMagnet", "aniRunRocket", "aniRunRocketMagnet",
                                               "aniRunCable",  "aniRunCableMagnet", "aniRunJumper"};
// One entry fewer than the run slots: runJumper has no lane clip, so StyleIndex gives -1 for it
// and the lane change plays nothing.
constexpr std::array<const char*, 8> kLeftSlots{"aniLeftNormal", "aniLeftMagnet",       "aniLeftSkis",
                                                "aniLeftSkisMagnet", "aniLeftRocket", "aniLeftRocketMagnet",
                                                "aniLeftCable",  "aniLeftCableMagnet"};
constexpr std::array<const char*, 8> kRightSlots{"aniRightNormal", "aniRightMagnet",       "aniRightSkis",
                                                 "aniRightSkisMagnet", "aniRightRocket", "aniRightRocketMagnet",
                                                 "aniRightCable",  "aniRightCableMagnet"};
// Only the normal, magnet, skis and skis with magnet styles have roll clips; for the others
// PlayRollClip returns without a change.
constexpr std::array<const char*, 4> kDownSlots{"aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet"};
constexpr std::array<const char*, 4> kFallSlots{"aniFallNormal", "aniFallMagnet", "aniFallSkis", "aniFallSkisMagnet"};

// Index of the running style among runNormal.., or -1 past `count` styles.
int StyleIndex(TypeAniRun style, std::size_t count) {
    const int index = Kind(style) - Kind(TypeAniRun::runNormal);
    return index >= 0 && index < static_cast<int>(count) ? index : -1;
}

// Holds only while each family of kinds keeps the style order of the run kinds: index 2 is skis in
// the slot tables, so the third kind of the family must be skis too.
TypeAniRun Offset(TypeAniRun first, int index) { return static_cast<TypeAniRun>(Kind(first) + index); }

}  // namespace

std::string_view HeroController::PickClip(std::string_view slot) const {
    const auto found = clips.find(slot);
    // The empty result is harmless, as CallAniNew ignores an empty name.
    if (found == clips.end() || found->second.empty()) return {};
    const auto& names = found->second;
    // A single name is returned without drawing a random number, so such a slot does not advance
    // the world's random sequence. The result is a view into `clips` and is valid only while that
    // entry is unchanged.
    if (names.size() == 1) return names.front();
    return names[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(names.size())))];
}

void HeroController::CallAniNew(std::string_view aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    ClipPlayer* player = Clips();
    // On a missing clip the recorded kind stays too, so the checks go on judging the clip that was
    // started before.
    if (!player || aniClip.empty() || !player->HasClip(aniClip)) return;
    mesAniRunNow_ = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    // The limit applies to the sum: 1.0 * 1.0 + 0.5 under a limit of 1.3 plays at 1.3.
    if (maxSpeed != kNoCap && speed > maxSpeed) speed = maxSpeed;
    player->PlayFromStart(aniClip, speed, loopAni ? WrapMode::Loop : WrapMode::Once);
}

// Leaves mesAniRunNow_ alone, unlike CallAniNew, so a menu clip does not affect the checks.
// Returns the playing time in seconds, or 0 if nothing was started or the speed is not positive.
float HeroController::CallAniMenu(std::string_view aniClip, float speedAni, bool loopAni) {
    ClipPlayer* player = Clips();
    if (!player || aniClip.empty() || !player->HasClip(aniClip)) return 0.0f;
    player->SetSpeed(aniClip, speedAni);
    player->SetWrapMode(aniClip, loopAni ? WrapMode::Loop : WrapMode::Once);
    player->Play(aniClip);
    return speedAni > 0.0f ? player->Length(aniClip) / speedAni : 0.0f;
}

bool HeroController::CheckAniRunBasic() const {
    return InRange(mesAniRunNow_, TypeAniRun::runNormal, TypeAniRun::runJumper);
}

bool HeroController::CheckAniAllowReturnRun() const {
    // Covers every kind from jumpNormal through fallJumper, a wider range than the jump check
    // below, which ends at the last power jump.
    return !InRange(mesAniRunNow_, TypeAniRun::jumpNormal, TypeAniRun::fallJumper);
}

bool HeroController::CheckAniAllowJump() const {
    return !InRange(mesAniRunNow_, TypeAniRun::jumpNormal, TypeAniRun::jumpSkisMagnetPower) && !PoweredFlight();
}

bool HeroController::CheckAniAllowDown() const { return !PoweredFlight(); }

// Asks the shared skis flag and not the playing kind, so the answer does not depend on which clip
// is running.
bool HeroController::CheckAniAllowSkis() const { return !M::useSkis && !PoweredFlight(); }

void HeroController::PlayRunClip() {
    const int style = StyleIndex(typeAniRun_, kRunSlots.size());
    if (style < 0) return;
    // Only the run clip takes the game's added speed and its limit; lane, jump, roll and fall
    // clips pass 0 and no cap.
    CallAniNew(PickClip(kRunSlots[style]), typeAniRun_, true, 1.0f, M::moreSpeedAni, M::maxSpeedAni);
}

void HeroController::PlayLaneClip(bool moveLeft) {
    const int style = StyleIndex(typeAniRun_, kLeftSlots.size());
    if (style < 0) return;
    const char* slot = moveLeft ? kLeftSlots[style] : kRightSlots[style];
    // The same index picks slot and kind, so the two cannot disagree on the style.
    const TypeAniRun kind = Offset(moveLeft ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight, style);
    CallAniNew(PickClip(slot), kind, false, 0.75f, 0.0f, kNoCap);
}

void HeroController::PlayJumpClip() {
    struct JumpClip {
        const char* slot;
        TypeAniRun kind;
        bool loop;
        float factor;
    };
    // Per style (normal, magnet, skis, skis+magnet): without and with sneakers.
    static constexpr std::array<std::array<JumpClip, 2>, 4> kJumps{{
        {{{"aniJumpNormal", TypeAniRun::jumpNormal, false, 1.75f},
          {"aniJumpPower", TypeAniRun::jumpPower, true, 2.0f}}},
        {{{"aniJumpMagnet", TypeAniRun::jumpMagnet, false, 1.75f},
          {"aniJumpMagnetPower", TypeAniRun::jumpMagnetPower, true, 2.0f}}},
        {{{"aniJumpSkis", TypeAniRun::jumpSkis, false, 1.75f},
          {"aniJumpSkisPower", TypeAniRun::jumpSkisPower, false, 1.75f}}},
        {{{"aniJumpSkisMagnet", TypeAniRun::jumpSkisMagnet, false, 1.75f},
          {"aniJumpSkisMagnetPower", TypeAniRun::jumpSkisMagnetPower, false, 1.75f}}},
    }};
    const int style = StyleIndex(typeAniRun_, kJumps.size());
    if (style < 0) return;
    // The second index is the sneakers: style 0 with them loops aniJumpPower at factor 2.0, while
    // style 2 with them plays aniJumpSkisPower once at 1.75.
    const JumpClip& clip = kJumps[style][M::usePower ? 1 : 0];
    CallAniNew(PickClip(clip.slot), clip.kind, clip.loop, clip.factor, 0.0f, kNoCap);
}

void HeroController::PlayRollClip() {
    const int style = StyleIndex(typeAniRun_, kDownSlots.size());
    if (style < 0) return;
    CallAniNew(PickClip(kDownSlots[style]), Offset(TypeAniRun::downNormal, style), false, 1.0f, 0.0f, kNoCap);
}

void HeroController::SetAniFalling() {
    const int style = StyleIndex(typeAniRun_, kFallSlots.size());
    if (style >= 0)
        CallAniNew(PickClip(kFallSlots[style]), Offset(TypeAniRun::fallNormal, style), false, 1.0f, 0.0f, kNoCap);
    // Outside the condition on purpose of state: a style without a fall clip, such as runRocket,
    // still counts as falling.
    statusHero = StatusHero::fall;
}

void HeroController::SetAniAfterFall() {
    // Only sets the style and plays nothing; the next PlayRunClip uses it. Any rocket, cable or
    // jumper style is replaced by one of the four ground styles, chosen from the shared skis and
    // magnet flags.
    if (M::useSkis) typeAniRun_ = M::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    else typeAniRun_ = M::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

}  // namespace lw
