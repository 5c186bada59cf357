// The power-ups on the hero: mounting the hoverboard, the ends of every
// power-up, the running styles they bring, the flights' start and effect,
// and the lane snap onto a flight item.
#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hoverboard.h"
#include "game/runner/panel_show_use_item.h"
#include "game/runner/power_up_models.h"

namespace lw {
namespace {

using M = Modules;

constexpr float kNoCap = -1.0f;

struct StyleChange {
    TypeAniRun from;
    TypeAniRun to;
};

// Read in both directions: SetAniAddMagnet goes from left to right, SetAniRemoveMagnet from right
// to left. A style without a row, such as runJumper, keeps its clip when the magnet comes or goes.
constexpr StyleChange kAddMagnet[] = {
    {TypeAniRun::runNormal, TypeAniRun::runMagnet},
    {TypeAniRun::runSkis, TypeAniRun::runSkisMagnet},
    {TypeAniRun::runRocket, TypeAniRun::runRocketMagnet},
    {TypeAniRun::runCable, TypeAniRun::runCableMagnet},
};

// The names ResetItemUse detaches. They must match the names used for attaching, or the model
// stays on the hero after a reset.
constexpr const char* kPowerUpModels[] = {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"};

}  // namespace

void HeroController::UseSkis() {
    if (M::statusGame != StatusGame::play || M::useBonus || !CheckAniAllowSkis() || M::totalSkis < 1) return;
    GuideStep(4);
    // Checked after GuideStep, so it sees the step that call leaves behind. During the guide the
    // board is mounted only at step 5, and a refusal here costs no board.
    if (M::gameGuide == "YES" && M::stepGuide != 5) return;
    Sound(M::audioUpSkis);
    ShowItemPanel(TypeItems::hoverboard, 0);
    M::useSkis = true;
    // Taken off and saved only after every refusal above, so a command that fails does not use up
    // a board.
    M::totalSkis -= 1;
    M::SaveSkis();
    if (!mySkis) mySkis = BoardTemplate(M::codeSkisUse);
    GameObject* board = AttachPowerUpModel(&Object(), codeBody, mySkis.Get(), "Skis");
    skisNow_ = board ? board->Ref() : ObjectRef();
    const std::string_view callClip = PickClip("aniCallSkis");
    if (callClip.empty()) RemoveSpeedSlow();
    // Sets the style to run in after mounting, before any clip is chosen, and keeps the magnet.
    // Both the looped clip below and the end of the mounting clip in SetReturnRunBasic depend on
    // it.
    if (typeAniRun_ == TypeAniRun::runMagnet) typeAniRun_ = TypeAniRun::runSkisMagnet;
    else if (typeAniRun_ == TypeAniRun::runNormal) typeAniRun_ = TypeAniRun::runSkis;
    // With a mounting clip, typeAniRun_ already holds the board style while the clip plays as
    // callSkis; that difference tells SetReturnRunBasic that the mounting is over.
    if (!callClip.empty()) {
        CallAniNew(callClip, TypeAniRun::callSkis, false, 1, 0, kNoCap);
    } else {
        // Looped: a running clip played once would leave the rider still.
        CallAniNew(PickClip(typeAniRun_ == TypeAniRun::runSkisMagnet ? "aniRunSkisMagnet" : "aniRunSkis"), typeAniRun_,
                   true, 1, 0, kNoCap);
    }
    ResetDown(false, false);
}

void HeroController::PlayBoardSparks(bool leftSide) {
    GameObject* board = skisNow_.Get();
    if (auto* sparks = board ? board->GetBehaviour<PlaySparksSkis>() : nullptr) sparks->PlayParticle(leftSide);
}

void HeroController::AddModel(ObjectRef model, const std::string& name) {
    AttachPowerUpModel(&Object(), codeBody, model.Get(), name);
}

// While either panel shows, SetFallJumpHero keeps the hero at the top, so the flight lasts as long
// as its panel.
bool HeroController::HeldAloft() const {
    return PanelShowUseItem::IsShowing(TypeItems::jetpack) || PanelShowUseItem::IsShowing(TypeItems::hoverbike);
}

void HeroController::RemoveSkisItem(bool setAni) {
    M::useSkis = false;
    DetachPowerUpModel(&Object(), "Skis");
    // The board may come back as a spare: no stale hold on it may show it.
    skisNow_ = skisHide_ = {};
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    M::usePower = false;
    DetachPowerUpModel(&Object(), "ShoeLeft");
    DetachPowerUpModel(&Object(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    M::useMagnet = false;
    DetachPowerUpModel(&Object(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

// The flag is cleared first, and the fall clip is chosen from the running style instead. The
// flight's effect is removed whether or not a clip is wanted.
void HeroController::RemoveRocketItem(bool setAni) {
    M::useRocket = false;
    DetachPowerUpModel(&Object(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
    M::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    M::useCable = false;
    DetachPowerUpModel(&Object(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
    // The flag makes a second call harmless: with xPointPlayer at 7 and numberXpoint at 2 the
    // first call leaves 5, and the next subtracts nothing.
    if (M::useXPoint) {
        M::xPointPlayer -= M::numberXpoint;
        UpdateXPoint();
    }
    M::useXPoint = false;
}

void HeroController::RemoveProgress(TypeItems codeItem) { PanelShowUseItem::RemoveAll(codeItem, true); }

void HeroController::ResetItemUse() {
    for (const char* name : kPowerUpModels) DetachPowerUpModel(&Object(), name);
    skisNow_ = skisHide_ = {};
    if (M::useXPoint) {
        M::xPointPlayer -= M::numberXpoint;
        UpdateXPoint();
    }
}

void HeroController::SetAniAddMagnet() {
    for (const StyleChange& change : kAddMagnet)
        if (typeAniRun_ == change.from) {
            typeAniRun_ = change.to;
            PlayRunClip();
            break;
        }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    for (const StyleChange& change : kAddMagnet)
        if (typeAniRun_ == change.to) {
            typeAniRun_ = change.from;
            PlayRunClip();
            break;
        }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    if (typeAniRun_ == TypeAniRun::runSkis || typeAniRun_ == TypeAniRun::runSkisMagnet) {
        // Drops only the board and keeps the magnet: runSkisMagnet becomes runMagnet. A flight
        // style is left alone, so a board that ends in mid-flight does not disturb the flight's
        // clip.
        typeAniRun_ = typeAniRun_ == TypeAniRun::runSkis ? TypeAniRun::runNormal : TypeAniRun::runMagnet;
        PlayRunClip();
    }
    ResetDown(false, false);
}

void HeroController::HideBoardForFlight() {
    // Stores the board only when one was found, so a later call that finds none keeps the earlier
    // hold. SetReturnRunBasic uses it to show the board again.
    if (GameObject* board = M::HideModelUseItem(&Object(), "Skis")) skisHide_ = board->Ref();
}

void HeroController::EndOtherFlights() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoardForFlight();
    // Without their flags cleared a new flight's own effect would be undone with theirs.
    if (M::useCable) {
        M::useCable = false;
        DetachPowerUpModel(&Object(), "Cable");
    }
    if (M::useRocket) {
        M::useRocket = false;
        DetachPowerUpModel(&Object(), "Rocket");
    }
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    HideBoardForFlight();
    if (M::useCable) {
        M::useCable = false;
        DetachPowerUpModel(&Object(), "Cable");
    }
    // Clears the bare flag on purpose: RemoveJumperItem would also run RemoveEffectItemFly and
    // undo the speed and collider width that the flights share.
    M::useJumper = false;
    // Taken from the magnet flag and not from the earlier style, so it comes out right whichever
    // style the hero had before.
    typeAniRun_ = M::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip();
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    HideBoardForFlight();
    if (M::useRocket) {
        M::useRocket = false;
        DetachPowerUpModel(&Object(), "Rocket");
    }
    M::useJumper = false;
    typeAniRun_ = M::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip();
}

void HeroController::SetAniAddJumper() {
    EndOtherFlights();
    // The jumper has a single style with or without the magnet, and its clip plays once instead of
    // looping.
    typeAniRun_ = TypeAniRun::runJumper;
    CallAniNew(PickClip("aniRunJumper"), TypeAniRun::runJumper, false, 1, 0, kNoCap);
    ResetDown(false, false);
}

// Goes by typeAniRun_ because the callers have already cleared their flags. With runCableMagnet it
// picks aniFallCable; a style that is no flight gets no fall clip, but SetAniAfterFall still runs.
void HeroController::SetAniRemoveJumperRocketCable() {
    const char* slot = nullptr;
    TypeAniRun kind = TypeAniRun::none;
    if (typeAniRun_ == TypeAniRun::runRocket || typeAniRun_ == TypeAniRun::runRocketMagnet) {
        slot = "aniFallRocket";
        kind = TypeAniRun::fallRocket;
    } else if (typeAniRun_ == TypeAniRun::runJumper) {
        slot = "aniFallJumper";
        kind = TypeAniRun::fallJumper;
    } else if (typeAniRun_ == TypeAniRun::runCable || typeAniRun_ == TypeAniRun::runCableMagnet) {
        slot = "aniFallCable";
        kind = TypeAniRun::fallCable;
    }
    if (slot) CallAniNew(PickClip(slot), kind, false, 1, 0, kNoCap);
    SetAniAfterFall();
}

void HeroController::CreateEffectItemFly(float speedMore) {
    // Assigned and not multiplied onto the current value, so starting a second flight does not
    // compound the speed: 2 * 1.5 gives 3 each time.
    M::speedAddMoreUse = M::speedAddUseRocket * speedMore;
    if (GameObject* lines = M::parSpeedFly.Get()) {
        lines->SetActive(true);
        RestartEmitters(*lines);
    }
    if (GameObject* collider = ColliderObject()) {
        Vec3 scale = collider->LocalScale();
        // Doubles the stored original width, so repeated calls do not widen it further. Only x
        // changes, which leaves the height of a rolling hero's collider as it is.
        scale.x = originScaleX_ * 2.0f;
        collider->SetLocalScale(scale);
    }
}

void HeroController::RemoveEffectItemFly() {
    M::speedAddMoreUse = 1.0f;
    if (GameObject* lines = M::parSpeedFly.Get()) lines->SetActive(false);
    if (GameObject* collider = ColliderObject()) {
        Vec3 scale = collider->LocalScale();
        scale.x = originScaleX_;
        collider->SetLocalScale(scale);
    }
}

void HeroController::SetLaneFollowItem(float pointItems) {
    const int rounded = RoundToInt(pointItems);
    // Only rounded values beyond 1 either way choose a side lane: 3 gives lane 1, -3 gives lane
    // -1, while -1, 0 and 1 all give the middle.
    const int lane = rounded < -1 ? -1 : (rounded > 1 ? 1 : 0);
    // Sets both lanes but not the sideways state. A change still running then finds the body on
    // its target and can finish at the next RunMoveHero.
    lateral_.Snap(lane);
    const Vec3 at(static_cast<float>(lane) * moveLeftRight, Object().Position().y, 0.0f);
    Object().SetPosition(at);
    oldPointBefore_ = at;
}

}  // namespace lw
