// The hero's set-up, run start, per-frame routine, physics operations and the
// ground and ceiling probes.
#include "game/runner/hero_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_anim/scene_anim.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"
#include "game/core/scene_ports.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_parts.h"
#include "game/track/barrier.h"
#include "game/track/bonus_road_down.h"

namespace lw {
namespace {

using M = Modules;

// Beyond these the hero has left the world.
constexpr float kWorldFloor = -50.0f;
constexpr float kWorldSide = 10.0f;
// Below this the hero has fallen off the bonus road.
constexpr float kBonusRoadFloor = -5.0f;
// GetGroundNear looks through at most this many surfaces before it gives up and answers 0.
constexpr int kGroundProbeCasts = 6;
constexpr float kProbeReach = 1000.0f;

}  // namespace

void HeroController::Awake() { BindMethods(); }

// The strings must match those given to Invoke, InvokeRepeating and CancelInvoke, such as
// "CheckCeintBlock" in ReStart; a renamed callback has to change in both places.
void HeroController::BindMethods() {
    BindMethod("UpdateFarEnemy", [this] { UpdateFarEnemy(); });
    BindMethod("CheckCeintBlock", [this] { CheckCeintBlock(); });
    BindMethod("RemoveGuide", [this] { RemoveGuide(); });
    BindMethod("ShowBoxSaveMe", [this] { ShowBoxSaveMe(); });
    BindMethod("UpdateXPoint", [this] { UpdateXPoint(); });
    BindMethod("AudoHideChallenge", [this] { AudoHideChallenge(); });
    BindMethod("SetBackObjectFollow", [this] { SetBackObjectFollow(); });
    BindMethod("DestroyBalloon", [this] { DestroyBalloon(); });
    BindMethod("CheckEffectBonusDone", [this] { CheckEffectBonusDone(); });
}

// Looks the named children up once. The flag goes up before the search, so a child missing at the
// first call stays an empty reference from then on, and users of the four references test for
// null. ReStart, AddClips and SetupShowMenu call it too, since they can run before Start.
void HeroController::ResolveParts() {
    // A template attaches behaviours before it creates the children.
    if (partsResolved_) return;
    partsResolved_ = true;
    const GameObject& self = Object();
    auto child = [&self](const char* name) {
        const GameObject* found = self.FindChild(name);
        return found ? found->Ref() : ObjectRef();
    };
    myCollider_ = child(kHeroColliderName);
    pointCheckRay_ = child(kHeroProbeName);
    aniHero_ = child(kHeroModelName);
    shadow_ = child(kHeroShadowName);
}

void HeroController::Start() {
    ResolveParts();
    if (const GameObject* collider = ColliderObject()) {
        originScaleX_ = collider->LocalScale().x;
        originScaleY_ = collider->LocalScale().y;
        originPointY_ = collider->LocalPosition().y;
    }
    AddClips();
}

// Can be called again: HasClip skips a clip already on the player, which also covers one clip
// listed in several slots. Without a model or player it does nothing.
void HeroController::AddClips() {
    ResolveParts();
    GameObject* model = aniHero_.Get();
    AnimationPlayer* player = model ? model->GetBehaviour<AnimationPlayer>() : nullptr;
    if (!player) return;
    for (const auto& [slot, names] : clips)
        for (const std::string& name : names)
            if (!player->Player().HasClip(name)) player->AddClip(name);
}

Rigidbody* HeroController::Body() const { return Object().GetBehaviour<Rigidbody>(); }

ClipPlayer* HeroController::Clips() const {
    GameObject* model = aniHero_.Get();
    AnimationPlayer* player = model ? model->GetBehaviour<AnimationPlayer>() : nullptr;
    return player ? &player->Player() : nullptr;
}

GameObject* HeroController::ColliderObject() const { return myCollider_.Get(); }

// Start of the ground and ceiling rays; a hero without the probe child casts from its own
// position.
Vec3 HeroController::ProbePoint() const {
    const GameObject* probe = pointCheckRay_.Get();
    return probe ? probe->Position() : Object().Position();
}

void HeroController::Sound(const std::string& clip) { M::PlayAudioClipFree(clip, false); }

CameraController* HeroController::Camera() const { return FindCameraController(GetWorld()); }

bool HeroController::PoweredFlight() const { return M::useJumper || M::useRocket || M::useCable; }

// Puts the hero back in the centre lane, running, with the former run's motion, queued command,
// flight and timers gone. A display copy (mode above 0) ignores it.
void HeroController::ReStart() {
    if (onlyShowMenu_ > 0) return;
    ResolveParts();
    if (CameraController* camera = Camera()) camera->ResetTimeFollow();
    ResetStatus();
    ResetDown(false, false);
    lateral_.Snap(0);
    posture_.Step(HeroPosture::Event::leaveWall);
    addMoreMove_ = HeroCommand::none;
    // Only the height is kept; x and depth return to 0, in step with the lane snapped to 0 above.
    const Vec3 start(0.0f, Object().Position().y, 0.0f);
    Object().SetPosition(start);
    oldPointBefore_ = start;
    overBonusRoad_ = false;
    // A run left during the balloon flight or the bonus road leaves neither behind.
    mesFlyBalloon_ = isFlying_ = false;
    DestroyBalloon();
    if (hideMeshBonus) {
        hideMeshBonus = false;
        ShowHeroModels(true);
    }
    vertical_.Step(HeroVertical::Event::land);
    // Pushes the hero down onto the track, as the height kept above may be in mid-air.
    AddForceHero(7.0f);
    typeAniRun_ = TypeAniRun::runNormal;
    statusHero = StatusHero::run;
    CallAniNew(PickClip("aniRunNormal"), TypeAniRun::runNormal, true, 1.0f, M::moreSpeedAni, M::maxSpeedAni);
    // Drops every callback still pending from the former run. It must come before the two timers
    // below, or it would cancel them as well.
    CancelInvoke();
    Invoke("UpdateFarEnemy", M::timeFarEnemy);
    InvokeRepeating("CheckCeintBlock", 0.5, 0.5);
}

void HeroController::ResetStatus() {
    lateral_.Step(HeroLateral::Event::reset);
    vertical_.Step(HeroVertical::Event::endRise);
    // A bounce-back that is stopped leaves nothing to test later.
    listCollCheck_.clear();
}

// Mode 0 is a hero in play, 1 a copy without physics, 2 a copy without a shadow too. The parts are
// destroyed, not hidden, so a later call with 0 clears the mode but does not bring them back.
void HeroController::SetupShowMenu(int indexValue) {
    ResolveParts();
    onlyShowMenu_ = indexValue;
    if (indexValue >= 1) {
        // There is no removal of a single behaviour: a disabled body leaves the physics world.
        if (Rigidbody* body = Body()) body->SetEnabled(false);
        if (GameObject* collider = ColliderObject()) GetWorld().Destroy(collider);
    }
    if (indexValue >= 2)
        if (GameObject* shadow = shadow_.Get()) GetWorld().Destroy(shadow);
}

// The motion steps run in every status but stop, so a movement can finish after play has ended.
// The checks for falling off come after them and see this frame's position; they need the play
// status, except for a dropping balloon.
void HeroController::Update() {
    if (onlyShowMenu_ > 0 || M::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    // Also ends the sleep that RemoveForceHero(true) asks for, at the next frame that gets this
    // far.
    if (Rigidbody* body = Body(); body && body->IsSleeping()) body->WakeUp();
    // A balloon dropped over a gap would fall for ever: below the world the
    // usual rule applies.
    if (BalloonDropping() && Object().Position().y < kWorldFloor) CheckLeftWorld();
    if (M::statusGame != StatusGame::play) return;
    // Tested before the world's limits: on the bonus road a fall below -5 ends only the bonus, and
    // the return keeps the same frame from also ending the run.
    if (M::useBonus && Object().Position().y < kBonusRoadFloor) {
        SetDownBonusRoad(0);
        return;
    }
    CheckLeftWorld();
}

// The limits themselves still count as inside: x of 10 passes, 10.1 ends the run.
void HeroController::CheckLeftWorld() {
    const Vec3 p = Object().Position();
    if (p.y >= kWorldFloor && p.x <= kWorldSide && p.x >= -kWorldSide) return;
    M::statusGame = StatusGame::over;
    // The obstacle is left empty because nothing was hit. A frame of 0 or more is what marks an
    // end as recorded; RunEnd starts at -1.
    runEnd_ = {"leftWorld", {}, GetWorld().GetClock().FrameCount()};
    // In a race this ends the run as a crash does: leaving the room tells the
    // opponent, and the race's own result dialog banks the run.
    if (M::startViewOnline) {
        if (const ScenePorts* ports = CurrentPorts(); ports && ports->cancelRoom) ports->cancelRoom();
        return;
    }
    if (lifecycle) lifecycle->HandleGameOver();
}

// A positive value pushes down, a negative one up. The old velocity is cleared first, so pushes
// replace each other instead of adding up. With speedGame 1 and numSpeedAct 2, the 7 from ReStart
// gives a vertical speed of -14.
void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    Rigidbody* body = Body();
    if (!body) return;
    body->AddVelocityChange(Vec3(0.0f, -value * M::speedGame * numSpeedAct, 0.0f));
    body->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
    Rigidbody* body = Body();
    if (!body) return;
    body->SetVelocity(Vec3(0.0f));
    if (sleep) body->Sleep();
}

void HeroController::SetRigibodyNormal() {
    Rigidbody* body = Body();
    if (!body) return;
    body->SetKinematic(false);
    body->SetUseGravity(true);
}

// No physics scene, or nothing below within reach, counts as near. With a heightCheck of 0.5, a
// probe at 1.5 over ground at 1.2 is near (0.3), over ground at 0.8 it is not (0.7).
bool HeroController::CheckNearGround(float heightCheck) const {
    if (!ScenePhysics::HasCurrent()) return true;
    const Vec3 probe = ProbePoint();
    const auto hit = ScenePhysics::Current().Raycast(probe, Vec3(0, -1, 0), kProbeReach, ProbeMask(Object()));
    if (!hit) return true;
    // A trap piece that drops away is no ground.
    if (const auto* trap = hit->collider->Object().GetBehaviour<BonusRoadDown>()) return !trap->GetStatusTrap();
    return std::abs(hit->point.y - probe.y) <= heightCheck;
}

// Finds the height of lasting ground at x 0 and depth 0, whatever lane the hero is in. The ray
// passes through other things by starting again beneath each hit. The answer 0 also stands for no
// ground found.
float HeroController::GetGroundNear() const {
    if (!ScenePhysics::HasCurrent()) return 0.0f;
    ScenePhysics& physics = ScenePhysics::Current();
    const int terrain = physics.Layers().IndexOf("QRZ-Terrain");
    Vec3 origin(0.0f, ProbePoint().y, 0.0f);
    for (int cast = 0; cast < kGroundProbeCasts; ++cast) {
        const auto hit = physics.Raycast(origin, Vec3(0, -1, 0), kProbeReach, ProbeMask(Object()));
        if (!hit) return 0.0f;
        const GameObject& ground = hit->collider->Object();
        const auto* barrier = ground.GetBehaviour<BarrierInformation>();
        // Ground is either terrain that is no barrier, or a barrier marked neverDestroy on any
        // layer.
        if ((ground.layer == terrain && !barrier) || (barrier && barrier->neverDestroy)) return hit->point.y;
        // Starting just under the surface keeps the next ray from meeting it again: a hit at 3.0
        // restarts at 2.9.
        origin.y = hit->point.y - 0.1f;
    }
    return 0.0f;
}

// Runs every half second from ReStart. Open sky above allows the hoverbike and a hit outside layer
// 0 forbids it; a hit on layer 0 leaves the last answer standing.
void HeroController::CheckCeintBlock() {
    if (M::statusGame != StatusGame::play || M::gameGuide == "YES" || M::useBonus || !ScenePhysics::HasCurrent())
        return;
    const auto hit = ScenePhysics::Current().Raycast(ProbePoint(), Vec3(0, 1, 0), kProbeReach, ProbeMask(Object()));
    if (!hit) {
        if (lifecycle) lifecycle->SetAllowHoverbike(true);
    } else if (hit->collider->Object().layer != 0) {
        if (lifecycle) lifecycle->SetAllowHoverbike(false);
    }
}

// Moves the distance one step up and stops at 2: 1 becomes 2, and 2 stays 2.
void HeroController::UpdateFarEnemy() { M::distanceEnemy = std::min(M::distanceEnemy + 1, 2); }

}  // namespace lw
