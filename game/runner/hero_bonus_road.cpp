// The bonus road: the pickup lifts the hero while a full-screen effect
// hides the change to the bonus scene and its fixed camera view; the hero
// runs it until it falls off, crashes or opens the reward box, and behind
// the same effect drops back onto a normal scene in the middle lane. Every
// wait on the effect panel and the bonus scene is bounded, so a scene that
// never becomes ready still ends the bonus road cleanly.
#include "game/runner/hero_controller.h"

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"
#include "game/runner/camera_controller.h"
#include "game/runner/chaser_template.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_parts.h"
#include "game/runner/shadow_fixed.h"
#include "game/track/terrain_controller.h"

namespace lw {
namespace {

using M = Modules;

constexpr float kNoCap = -1.0f;
constexpr const char* kCoveredState = "BGEffectBonusRoadShow";
constexpr double kEffectPoll = 0.1;
// Far above the effect's 0.4 s and the bonus scene's few seconds of build-up.
constexpr float kBonusTopWaitLimit = 15.0f;
// CheckEffectBonusDone runs every 0.1 s and gives up on the 50th failed check, about 5 s after
// SetDownBonusRoad.
constexpr int kEffectPollLimit = 50;
const Vec3 kBonusViewPoint{0.0f, 19.5f, -5.5f};
const Vec3 kBonusViewAngle{25.0f, 0.0f, 0.0f};

struct Reward {
    int kind;  // index of Modules.listIconBonus
    int amount;
};
// GrantRewardBox draws an index with Range(0, 4), so adding or removing a row means changing that
// bound too. Index 2, for example, grants amount 10 of kind 3.
constexpr Reward kBoxRewards[] = {{1, 15}, {2, 15}, {3, 10}, {4, 7}};

bool ScreenCovered() {
    // A missing panel or animator counts as not covered, so code waiting on this needs a limit of
    // its own.
    const GameObject* panel = M::panelBGEffectBonus.Get();
    const auto* animator = panel ? panel->GetBehaviour<UiAnimator>() : nullptr;
    return animator && panel->ActiveInHierarchy() && animator->IsInState(kCoveredState);
}

}  // namespace

void HeroController::StartBonusRoad(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    M::distanceEnemy = 2;
    // While this is set, ColliderWithBarrier turns a crash into SetDownBonusRoad instead of ending
    // the run.
    M::useBonus = true;
    if (lifecycle) lifecycle->SetAllowHoverbike(false);
    // In this state OnCollisionEnter merely remembers the object touched, and SetDownBonusRoad
    // returns at once.
    M::statusGame = StatusGame::bonusEffect;
    M::runAffterDownBonus = false;
    SetAniAddBonus();
    JumpHero();
}

void HeroController::SetAniAddBonus() {
    for (TypeItems panel : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                            TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(panel);
    // Each power-up is taken off under its own flag, so the removal calls run just for what the
    // hero carries.
    if (M::useSkis) RemoveSkisItem(false);
    if (M::usePower) RemovePowerItem();
    if (M::useMagnet) RemoveMagnetItem(false);
    if (M::useXPoint) RemoveXPointItem();
    if (M::useCable) RemoveCableItem(false);
    if (M::useRocket) RemoveRocketItem(false);
    typeAniRun_ = TypeAniRun::runNormal;
    CallAniNew(PickClip("aniRunBonus"), TypeAniRun::runBonus, false, 1, 0, kNoCap);
}

void HeroController::SetHeroShadow(bool show) {
    // The ShadowFixed behaviour takes precedence; the separate shadow object is switched when the
    // hero has none.
    if (auto* shadow = Object().GetBehaviour<ShadowFixed>()) shadow->SetActiveShadow(show);
    else if (GameObject* own = shadow_.Get()) own->SetActive(show);
}

void HeroController::ShowHeroModels(bool show) {
    // The children are switched and the hero object itself stays active, so the hero goes on being
    // moved while out of sight.
    for (const ObjectRef& child : Object().Children())
        if (GameObject* o = child.Get()) o->SetActive(show);
}

bool HeroController::HoldAtBonusTop() {
    // Consumes the ready flag and returns true, which ends the hold. The other paths return false,
    // both while waiting and after giving up.
    if (M::startBonusRoad) {
        M::statusGame = StatusGame::play;
        M::startBonusRoad = false;
        hideMeshBonus = false;
        lateral_.Step(HeroLateral::Event::reset);
        SetHeroShadow(true);
        ShowHeroModels(true);
        SetAniFalling();
        if (CameraController* camera = Camera()) camera->ResetTimeFollow();
        return true;
    }
    const Vec3 p = Object().Position();
    // Pins the hero to the top and to z 0 on each call, keeping x until the screen is covered.
    Object().SetPosition(Vec3(p.x, jumpBonusHeight, 0.0f));
    bonusTopWait_ += GetWorld().GetClock().DeltaTime();
    if (bonusTopWait_ > kBonusTopWaitLimit) {
        LogWarn("hero: the bonus road never became ready; back to a normal scene");
        // Once the summed frame time passes 15 s the hero goes straight to LeaveBonusRoad, without
        // opening the effect again.
        overBonusRoad_ = true;
        LeaveBonusRoad();
        return false;
    }
    // hideMeshBonus makes the steps below run once, and waiting for the cover keeps the hero's
    // disappearance and the scene change out of sight.
    if (hideMeshBonus || !ScreenCovered()) return false;
    hideMeshBonus = true;
    SetHeroShadow(false);
    ShowHeroModels(false);
    lateral_.Snap(0);
    Object().SetPosition(Vec3(0.0f, Object().Position().y, 0.0f));
    // Bounce-backs return to this x, so it is taken after the hero has been moved to the middle
    // lane.
    oldPointBefore_ = Object().Position();
    if (EnemyController* chaser = FindChaser(GetWorld())) chaser->HideMesh();
    if (TerrainController* track = Track()) track->SetBonusScene();
    if (CameraController* camera = Camera()) {
        camera->SetPointAngle(kBonusViewPoint, kBonusViewAngle, M::timeShowChest, 1.0f);
        M::PlayAudioClipLoop(M::audioRoadBonus, &camera->Object());
    }
    // The effect is told to close after the hero, chaser, track and camera have been switched
    // behind it.
    if (GameObject* panel = M::panelBGEffectBonus.Get(); panel && lifecycle)
        lifecycle->Widgets().FireTrigger(*panel, "TriClose");
    return false;
}

void HeroController::SetDownBonusRoad(int typeAni) {
    // An exit already in progress is not restarted, so a crash during it neither replays the clip
    // nor resets the poll count.
    if (M::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad_ = true;
    M::statusGame = StatusGame::bonusEffect;
    // 0 is a fall, 1 a crash sent by ColliderWithBarrier, and other values, such as the 2 from
    // GrantRewardBox, stand the hero idle.
    if (typeAni == 0) SetAniFalling();
    else if (typeAni == 1) CallAniNew(PickClip("aniDieBack"), TypeAniRun::dieBack, false, 1, 0, kNoCap);
    else CallAniNew(PickClip("aniIdleMenu"), TypeAniRun::idleMenu, true, 1, 0, 1);
    if (GameObject* panel = M::panelBGEffectBonus.Get()) {
        panel->SetActive(true);
        if (lifecycle) lifecycle->Widgets().FireTrigger(*panel, "TriOpen");
    }
    bonusEndPolls_ = 0;
    CancelInvoke("CheckEffectBonusDone");
    Invoke("CheckEffectBonusDone", kEffectPoll);
}

void HeroController::CheckEffectBonusDone() {
    // The counter rises only on a failed check, since the && skips it once the screen is covered.
    if (!ScreenCovered() && ++bonusEndPolls_ < kEffectPollLimit) {
        Invoke("CheckEffectBonusDone", kEffectPoll);
        return;
    }
    if (!ScreenCovered()) LogWarn("hero: the bonus road's effect never covered the screen; ending it anyway");
    LeaveBonusRoad();
}

// The drop from the sky onto a normal scene, in the middle lane.
void HeroController::LeaveBonusRoad() {
    RemoveSpeedSlow();
    // From here a crash ends the run again. Both ways off the bonus road, the covered exit and the
    // timeout at the top, pass through this method.
    M::useBonus = false;
    if (lifecycle) lifecycle->SetAllowHoverbike(true);
    lateral_.Snap(0);
    Object().SetPosition(Vec3(0.0f, jumpCableHeight, 0.0f));
    oldPointBefore_ = Object().Position();
    hideMeshBonus = false;
    SetHeroShadow(true);
    ShowHeroModels(true);
    lateral_.Step(HeroLateral::Event::reset);
    // The rise is closed before the fall is started, so the drop begins from a settled state and
    // its landing is handled.
    vertical_.Step(HeroVertical::Event::endRise);
    vertical_.Step(HeroVertical::Event::fallStarts);
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7.0f);
    // HoldAtBonusTop hid the chaser. StartBonusRoad set the distance to 2, so one stumble on the
    // bonus road brings it to 1 and the chaser is shown again here.
    if (M::distanceEnemy <= 1) {
        if (EnemyController* chaser = FindChaser(GetWorld())) chaser->ShowMesh();
        Invoke("UpdateFarEnemy", M::timeFarEnemy);
    }
    CameraController* camera = Camera();
    if (camera) camera->ResetTimeFollow();
    if (TerrainController* track = Track()) track->SetNewScene(-1);
    M::runAffterDownBonus = true;
    if (camera) M::PlayAudioClipLoop(M::audioBackgrond, &camera->Object());
    if (GameObject* panel = M::panelBGEffectBonus.Get(); panel && lifecycle)
        lifecycle->Widgets().FireTrigger(*panel, "TriClose");
    // Play resumes after hero, camera and track are in place; until then new contacts are
    // remembered but not acted on.
    M::statusGame = StatusGame::play;
    overBonusRoad_ = false;
}

void HeroController::GrantRewardBox() {
    // LeaveBonusRoad clears useBonus, so a box touched after that grants nothing.
    if (!M::useBonus) return;
    Sound(M::audioEatBonusBox);
    const Reward& reward = kBoxRewards[GetWorld().GetRandom().Range(0, 4)];
    M::BonusMissionsChallenge(reward.kind, "", reward.amount, Vec3(0.0f));
    SetDownBonusRoad(2);
}

}  // namespace lw
