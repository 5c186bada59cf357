// The hero's motion: lane changes, the command queue, jumps and their rise,
// rolls, falls and landings, and the return to running.
#include "game/runner/hero_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip_player.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_parts.h"

namespace lw {
namespace {

using M = Modules;

// Room kept above a sneaker jump's top before a ceiling shortens it.
constexpr float kPowerJumpHeadroom = 3.6f;
constexpr float kFallCheckHeight = 5.5f;

// Returns `to` itself once it is within reach, so callers can compare with the target without
// rounding error: from 0 to 3 with a step of 1 gives 1, while from 2.5 it gives exactly 3. The
// zero test keeps the division below from running on equal points when maxStep is negative.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

float FrameTime(World& world) { return world.GetClock().DeltaTime(); }

}  // namespace

void HeroController::MoveLeft(bool checkMoreMove) { MoveSideways(true, checkMoreMove); }

void HeroController::MoveRight(bool checkMoreMove) { MoveSideways(false, checkMoreMove); }

void HeroController::MoveSideways(bool moveLeft, bool checkMoreMove) {
    if (M::statusGame != StatusGame::play) return;
    // A change or bounce-back still runs, so the command can only be remembered. The queue holds
    // one entry, and a later command overwrites an earlier one.
    if (lateral_.LaneCommandsWait()) {
        if (checkMoreMove) addMoreMove_ = moveLeft ? HeroCommand::left : HeroCommand::right;
        return;
    }
    // At an edge the outward command is dropped in the guide, in the bonus and in powered flight.
    // Otherwise it goes ahead: from lane 1 a move right targets lane 2.
    const bool atEdge = moveLeft ? lateral_.numberLaneOld < 0 : lateral_.numberLaneOld >= 1;
    if (atEdge && (M::gameGuide == "YES" || M::useBonus || PoweredFlight())) return;
    GuideStep(moveLeft ? 0 : 1);
    Sound(M::audioSwipeMove);
    MoveHero(moveLeft);
    if (M::useSkis) PlayBoardSparks(moveLeft);
    // An ordinary jump keeps its own clip while the hero changes lane in the air; powered flight
    // shows the lane clip even though the jump is not done.
    if ((vertical_.JumpDone() || PoweredFlight()) && !vertical_.LandingAwaited()) PlayLaneClip(moveLeft);
}

void HeroController::MoveHero(bool moveLeft) {
    // During a wall ride a command toward the wall is swallowed.
    if (posture_.TowardWall(moveLeft)) return;
    // Gets a rolling hero up first, with no push and no fall check, because the hero is about to
    // move away from this spot.
    ResetDown(false, false);
    if (CameraController* camera = Camera()) camera->ResetTimeFollow();
    // Taken before the change starts, from the lane being left, so the last settled point is a
    // lane centre even if the body stands between lanes.
    oldPointBefore_ = Vec3(static_cast<float>(lateral_.numberLaneOld) * moveLeftRight, Object().Position().y, 0.0f);
    // No clamping: an outward move from an edge lane runs until a side blocker bounces it back.
    lateral_.StartChange(moveLeft ? -1 : 1, numSpeedAct * speedMoveLeftRight);
    // The command has now been carried out; left in the queue, it would run again from
    // AutoControlLast on arrival.
    addMoreMove_ = HeroCommand::none;
}

void HeroController::RunMoveHero() {
    // Sent on each call while such a scene lasts, which is harmless because halted ignores a
    // further halt.
    if (M::statusGame == StatusGame::flyScene || M::statusGame == StatusGame::bonusEffect)
        lateral_.Step(HeroLateral::Event::halt);
    if (!lateral_.Changing()) return;
    const Vec3 position = Object().Position();
    // Takes the body's current height, so a jump or fall goes on undisturbed while the lane
    // changes.
    const Vec3 target(static_cast<float>(lateral_.numberLaneNew) * moveLeftRight, position.y, 0.0f);
    const Vec3 moved = MoveTowards(position, target, lateral_.speedMove * FrameTime(GetWorld()));
    Object().SetPosition(moved);
    // Multiplying by the direction makes one test serve both sides. Moving left to -2 from -1.5
    // gives -0.5 * -1 = 0.5, so the change goes on; at the target, or past it, the product is zero
    // or less and the change ends.
    if ((target.x - moved.x) * static_cast<float>(lateral_.sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

// The order matters. The wall ride ends first, or MoveHero could swallow a queued move toward that
// wall. Arrive comes before the lane point is computed, since that reads numberLaneOld, and before
// AutoControlLast, since a queued lane command would otherwise find lane commands still waiting
// and be queued again.
void HeroController::SetDoneMoveLeftRight() {
    posture_.Step(HeroPosture::Event::leaveWall);
    RemoveSpeedSlow();
    lateral_.Arrive();
    const Vec3 lane(static_cast<float>(lateral_.numberLaneOld) * moveLeftRight, Object().Position().y, 0.0f);
    Object().SetPosition(lane);
    oldPointBefore_ = lane;
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// Replays the one remembered command. Passing true lets a command that still cannot start put
// itself back in the queue, while one that starts clears the queue on its way.
void HeroController::AutoControlLast() {
    if (M::statusGame != StatusGame::play) return;
    const HeroCommand queued = addMoreMove_;
    switch (queued) {
        case HeroCommand::left:
            if (lateral_.numberLaneOld != -1) MoveLeft(true);
            else addMoreMove_ = HeroCommand::none;  // dropped: a queued move never runs into the wall
            break;
        case HeroCommand::right:
            if (lateral_.numberLaneOld != 1) MoveRight(true);
            else addMoreMove_ = HeroCommand::none;
            break;
        case HeroCommand::up:
            MoveUp(true);
            break;
        case HeroCommand::down:
            MoveDown(true);
            break;
        case HeroCommand::none:
            break;
    }
}

void HeroController::MoveUp(bool checkMoreMove) {
    if (M::statusGame != StatusGame::play) return;
    // Unlike a lane command, a jump is not held up by a lane change, only by a bounce-back, an
    // unfinished jump or a clip that forbids it. The hero can therefore rise and move sideways at
    // once.
    if (lateral_.BounceBlocks() || !vertical_.JumpDone() || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove_ = HeroCommand::up;
        return;
    }
    GuideStep(2);
    Sound(M::audioSwipeUp);
    JumpHero();
    PlayJumpClip();
    statusHero = StatusHero::jump;
}

void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    const Vec3 position = Object().Position();
    const float y = position.y;
    // In the middle of a lane change or a rise the hero is not settled, so the point recorded
    // earlier stays in force.
    if (!lateral_.UnderWay() && !vertical_.Rising())
        oldPointBefore_ = Vec3(static_cast<float>(lateral_.numberLaneOld) * moveLeftRight, y, 0.0f);
    Rigidbody* body = Body();
    if (body) body->SetKinematic(false);
    // These are the ordinary jump's values; they stand unless a branch below replaces them.
    float speed = numSpeedAct * speedJumpNormal;
    float maxHeight = y + jumpNormalHeight;
    float timeLerp = 1.0f;
    // The height given here is absolute, while the ordinary and sneaker jumps add theirs to y.
    // Starting at y = 2, a height of 5 means a top at 5 here but at 7 for an ordinary jump.
    auto powered = [&](float poweredSpeed, float height, float poweredTimeLerp, const std::string& sound) {
        speed = numSpeedAct * poweredSpeed;
        if (body) body->SetKinematic(true);
        maxHeight = height;
        timeLerp = poweredTimeLerp;
        Sound(sound);
    };
    // The first match wins: the bonus scene, then jumper, rocket and cable, and the sneakers only
    // when none of those applies.
    if (M::statusGame == StatusGame::bonusEffect && !overBonusRoad_) {
        powered(speedJumpBonus, jumpBonusHeight, 0.02f, {});
        M::startBonusRoad = false;
        bonusTopWait_ = 0.0f;
        if (GameObject* panel = M::panelBGEffectBonus.Get()) {
            panel->SetActive(true);
            if (lifecycle) lifecycle->Widgets().FireTrigger(*panel, "TriOpen");
        }
    } else if (M::useJumper) {
        vertical_.countTimeFallJumper = 0.0f;
        powered(speedJumpJumper, jumpJumperHeight, 0.03f, M::audioTrapoline);
    } else if (M::useRocket) {
        powered(speedJumpRocket, jumpRocketHeight, 0.02f, M::audioRocket);
    } else if (M::useCable) {
        powered(speedJumpCable, jumpCableHeight, 0.02f, M::audioCable);
    } else if (M::usePower) {
        std::optional<SceneRayHit> ceiling;
        if (ScenePhysics::HasCurrent())
            ceiling = ScenePhysics::Current().Raycast(ProbePoint(), Vec3(0, 1, 0), 1000.0f, ProbeMask(Object()));
        // The higher jump needs a ceiling above its top plus the headroom. With y = 0 and
        // jumpPowerHeight = 10 that means above 13.6; under a lower one the ordinary speed and
        // height stay. No hit, or no physics scene to ask, counts as open sky.
        if (!ceiling || ceiling->point.y > y + jumpPowerHeight + kPowerJumpHeadroom) {
            speed = numSpeedAct * speedJumpPower;
            maxHeight = y + jumpPowerHeight;
        }
        vertical_.countTimeFallPower = 0.0f;
    }
    // The rise is driven by RunJumpHero setting positions, so gravity must not pull against it.
    if (body) body->SetUseGravity(false);
    addMoreMove_ = HeroCommand::none;
    vertical_.TakeOff(speed, maxHeight, timeLerp);
    // In powered flight the value scales with height: 0.02 at y = 5 gives 0.1. RunJumpHero
    // refreshes it as the hero climbs; other jumps keep the constant 1.
    if (CameraController* camera = Camera()) camera->timeFollow = PoweredFlight() ? timeLerp * y : timeLerp;
}

void HeroController::RunJumpHero() {
    if (M::statusGame == StatusGame::flyScene) {
        vertical_.Step(HeroVertical::Event::haltRise);
        return;
    }
    if (!vertical_.Rising()) return;
    // A paused frame is no frame of the rise.
    if (FrameTime(GetWorld()) <= 0.0f) return;
    const Vec3 position = Object().Position();
    // Keeps the current x, so a lane change moved in the same frame is not undone.
    const Vec3 target(position.x, vertical_.maxHeightJump, 0.0f);
    const Vec3 moved = MoveTowards(position, target, vertical_.RiseFrame(FrameTime(GetWorld())));
    Object().SetPosition(moved);
    if (moved.y < vertical_.maxHeightJump) {
        if (CameraController* camera = Camera(); PoweredFlight() && camera) camera->timeFollow = vertical_.timeLerpJump * moved.y;
        return;
    }
    // SetFallJumpHero may return without ending the rise. The hero then stays at the top, and
    // later calls come back here until the waits are over.
    SetFallJumpHero();
}

// Decides at the top of a rise whether the hero hangs there or comes down. Each early return
// leaves the rise in place, so the waiting times add up over several calls.
void HeroController::SetFallJumpHero() {
    if (posture_.RidingWall()) {
        EndWallRide(0.5f);
        return;
    }
    RemoveSpeedSlow();
    if (HeldAloft()) return;
    if (M::statusGame == StatusGame::bonusEffect && !overBonusRoad_ && !HoldAtBonusTop()) return;
    const float dt = FrameTime(GetWorld());
    if (M::useJumper) {
        if (vertical_.countTimeFallJumper < timeFallJumper) {
            vertical_.countTimeFallJumper += dt;
            return;
        }
    } else if (M::usePower && vertical_.countTimeFallPower < timeFallPower) {
        vertical_.countTimeFallPower += dt;
        return;
    }
    // Follows the jumper or sneaker wait and does not replace it: waits of 0.3 and 0.1 seconds
    // hold the hero for about 0.4.
    if (vertical_.countTimeFallNormal < timeFallNormal) {
        vertical_.countTimeFallNormal += dt;
        return;
    }
    vertical_.Step(HeroVertical::Event::top);
    SetRigibodyNormal();
    oldPointBefore_ = Vec3(static_cast<float>(lateral_.numberLaneOld) * moveLeftRight, Object().Position().y, 0.0f);
    AddForceHero(7.0f);
    // From here on only a powered flight has more to end. Its item is removed now, which also
    // starts the matching fall clip and takes off the flight's speed and wide collider.
    if (!PoweredFlight()) return;
    if (M::useJumper) RemoveJumperItem(true);
    else if (M::useRocket) RemoveRocketItem(true);
    else RemoveCableItem(true);
    if (CameraController* camera = Camera()) camera->ResetTimeFollow();
}

void HeroController::MoveDown(bool checkMoreMove) {
    if (M::statusGame != StatusGame::play) return;
    if (lateral_.BounceBlocks() || posture_.Rolling() || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove_ = HeroCommand::down;
        return;
    }
    GuideStep(3);
    Sound(M::audioSwipeDown);
    SetRigibodyNormal();
    AddForceHero(20.0f);
    PlayRollClip();
    if (GameObject* collider = ColliderObject()) {
        Vec3 scale = collider->LocalScale();
        Vec3 position = collider->LocalPosition();
        // Halves the stored original and not the current value, so repeated rolls cannot shrink it
        // further. A collider of height 2 centred at 1 becomes height 1 centred at 0.5, and its
        // bottom stays at 0.
        scale.y = originScaleY_ * 0.5f;
        position.y = originPointY_ * 0.5f;
        collider->SetLocalScale(scale);
        collider->SetLocalPosition(position);
    }
    // Must be read before the roll event, which replaces the wall state; afterwards the ride could
    // no longer be recognised and ended.
    const bool ridingWall = posture_.RidingWall();
    posture_.Step(HeroPosture::Event::roll);
    vertical_.Step(HeroVertical::Event::endRise);
    addMoreMove_ = HeroCommand::none;
    if (ridingWall) EndWallRide(1.0f);
}

// Returns true only if getting up led straight into a fall, not merely because a roll ended;
// SetReturnRunBasic relies on this.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!posture_.Rolling()) return false;
    RemoveSpeedSlow();
    // Must come before SetFallingAfterAction, which starts no fall while the hero still counts as
    // rolling.
    posture_.Step(HeroPosture::Event::getUp);
    if (GameObject* collider = ColliderObject()) {
        Vec3 scale = collider->LocalScale();
        Vec3 position = collider->LocalPosition();
        scale.y = originScaleY_;
        position.y = originPointY_;
        collider->SetLocalScale(scale);
        collider->SetLocalPosition(position);
    }
    return SetFallingAfterAction(addFore, checkDown);
}

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (M::statusGame == StatusGame::flyScene || M::statusGame == StatusGame::bonusEffect || PoweredFlight() ||
        !vertical_.JumpDone())
        return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7.0f);
    // A fall starts only when no ground is found within the check height. A rolling hero keeps its
    // roll and gets just the push.
    if (checkDown && !CheckNearGround(kFallCheckHeight) && !posture_.Rolling()) {
        vertical_.Step(HeroVertical::Event::fallStarts);
        SetAniFalling();
        return true;
    }
    return false;
}

void HeroController::LeaveGround() {
    if (M::statusGame != StatusGame::play) return;
    // A lane change, a wall ride, a bounce-back or a rise already governs the motion here, so
    // losing the ground starts nothing.
    if (lateral_.UnderWay() || vertical_.Rising()) return;
    SetRigibodyNormal();
    AddForceHero(7.0f);
    if (!posture_.Rolling() && !CheckNearGround(kFallCheckHeight)) {
        vertical_.Step(HeroVertical::Event::fallStarts);
        SetAniFalling();
        if (CameraController* camera = Camera()) camera->ResetTimeFollow();
    }
}

void HeroController::HandleOnTerrain() {
    oldPointBefore_ = Vec3(static_cast<float>(lateral_.numberLaneOld) * moveLeftRight, Object().Position().y, 0.0f);
    vertical_.Step(HeroVertical::Event::land);
    if (CameraController* camera = Camera()) camera->ResetTimeFollow();
    statusHero = StatusHero::run;
}

void HeroController::ReturnRunBasic() {
    const ClipPlayer* player = Clips();
    // A missing player counts as stopped, so the steps below still happen for a hero without
    // clips.
    const bool stopped = !player || !player->IsPlaying();
    if (M::statusGame == StatusGame::flyScene && stopped) EndBalloonClip();
    if (M::statusGame == StatusGame::over && statusHero == StatusHero::fallB && stopped) ShowPanelCrack();
    if (M::statusGame == StatusGame::play && !CheckAniRunBasic() && stopped) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // The fall has just set its own clip, and a run clip would cut it off.
    if (ResetDown(true, true)) return;
    if (overBonusRoad_) return;
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    // The mounting clip has ended. UseSkis already chose the style to go on with, so its run clip
    // can follow; a queued command is not replayed on this path.
    if (mesAniRunNow_ == TypeAniRun::callSkis) {
        if (typeAniRun_ == TypeAniRun::runSkis || typeAniRun_ == TypeAniRun::runSkisMagnet) PlayRunClip();
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    PlayRunClip();
    // Brings back the board that HideBoardForFlight put away, provided the style is a board style
    // again.
    if (GameObject* board = skisHide_.Get();
        board && (typeAniRun_ == TypeAniRun::runSkis || typeAniRun_ == TypeAniRun::runSkisMagnet))
        board->SetActive(true);
    statusHero = StatusHero::run;
    AutoControlLast();
}

}  // namespace lw
