// The hero's contacts: classification and dispatch, side hits and wall
// rides, stumbles and the chaser stage, bounce-backs, crashes and the
// hand-over to the save-me offer.
#include "game/runner/hero_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip_player.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"
#include "game/core/scene_ports.h"
#include "game/runner/camera_controller.h"
#include "game/runner/chaser_template.h"
#include "game/runner/clear_around.h"
#include "game/runner/enemy_controller.h"
#include "game/track/barrier.h"
#include "game/track/high_items_controller.h"

namespace lw {
namespace {

using M = Modules;

constexpr float kNoCap = -1.0f;
// GetCollWhenBack gathers barriers within this distance of the hero as candidates for a crash
// during the bounce-back.
constexpr float kBackCheckRadius = 15.0f;
// A crash jolts the view for half a second.
constexpr float kCrashShake = 0.6f;
constexpr float kCrashShakeTime = 0.5f;

void PlayCrashBurst(const Vec3& point) {
    // Without the pool or its controller the burst is skipped and the crash goes on as usual.
    GameObject* pool = M::poolOthers.Get();
    if (auto* effects = pool ? pool->GetBehaviour<HighItemsController>() : nullptr) effects->PlayEffectCrash(point);
}

struct Box {
    Vec3 low;
    Vec3 high;
};

// The axis-aligned bounds, so a tilted ramp slab counts by what it covers.
Box WorldBox(const BoxCollider& collider) {
    const Vec3 centre = collider.WorldCentre();
    const glm::mat3 turn = glm::mat3_cast(collider.Object().Rotation());
    const Vec3 local = collider.WorldHalfExtents();
    Vec3 half(0.0f);
    // turn[axis] is the box's local axis in world space. Half extents (1, 0.1, 4) tilted 30
    // degrees about x give a half height of 0.1 * 0.87 + 4 * 0.5, about 2.09, and a half depth of
    // about 3.51.
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(turn[axis]) * local[axis];
    return {centre - half, centre + half};
}

std::optional<BarrierTraits> TraitsOf(const BarrierInformation* barrier) {
    // An empty result makes ClassifyContact go by geometry alone.
    if (!barrier) return std::nullopt;
    return BarrierTraits{barrier->typeBarrier, barrier->isWallLeft, barrier->isWallRight};
}

bool Contains(const Box& box, const Vec3& p) {
    // The faces count as inside, so a point exactly on a boundary is contained.
    return p.x >= box.low.x && p.x <= box.high.x && p.y >= box.low.y && p.y <= box.high.y && p.z >= box.low.z &&
           p.z <= box.high.z;
}

}  // namespace

ContactGeometry HeroController::MeasureContact(const Collision& contact) const {
    ContactGeometry g;
    const GameObject* other = contact.other.Get();
    const GameObject* mine = ColliderObject();
    const BoxCollider* otherBox = other ? other->GetBehaviour<BoxCollider>() : nullptr;
    const BoxCollider* myBox = mine ? mine->GetBehaviour<BoxCollider>() : nullptr;
    g.heroZ = Object().Position().z;
    g.oldPointX = oldPointBefore_.x;
    g.rolling = posture_.Rolling();
    if (!otherBox || !myBox) {
        // ClassifyContact reads a contact without a point as head-on.
        g.hasPoint = false;
        return g;
    }
    const Box a = WorldBox(*myBox);
    const Box b = WorldBox(*otherBox);
    // The engine reports one corner of the clipped face, which for a side hit
    // is often a foot corner; the middle of the touching region says where
    // the boxes meet (it lies in the gap when they only just touch).
    const Vec3 p = (glm::max(a.low, b.low) + glm::min(a.high, b.high)) * 0.5f;
    // With the hero spanning y 0 to 2 and the obstacle 1 to 3, p.y is (1 + 2) / 2 = 1.5. The point
    // goes into the collider's own frame because the side thresholds are measured there.
    g.localPoint = mine->InverseTransformPoint(p);
    g.pointY = p.y;
    g.obstacleTop = b.high.y;
    g.obstacleX = (b.low.x + b.high.x) * 0.5f;
    g.obstacleZ = (b.low.z + b.high.z) * 0.5f;
    return g;
}

void HeroController::OnCollisionEnter(const Collision& contact) {
    GameObject* other = contact.other.Get();
    if (!other || onlyShowMenu_ > 0) return;
    // Outside play and the balloon flight a contact has no effect, but the object is remembered so
    // that OnCollisionExit can still recognise leaving it.
    if (M::statusGame != StatusGame::play && M::statusGame != StatusGame::flyScene) {
        checkEnterExitCol_ = contact.other;
        return;
    }
    vertical_.Step(HeroVertical::Event::contact);
    // The clip kind is kept during the flight because BalloonContact compares it with
    // balloonDriver.
    if (M::statusGame != StatusGame::flyScene && !posture_.RidingWall()) mesAniRunNow_ = TypeAniRun::none;
    const TypeCollider side =
        ClassifyContact(MeasureContact(contact), TraitsOf(other->GetBehaviour<BarrierInformation>()));
    // During the balloon flight only its landing counts.
    if (M::statusGame == StatusGame::flyScene) {
        if (side == TypeCollider::bottom) checkEnterExitCol_ = other->Ref();
        BalloonContact(side, *other);
        return;
    }
    HandleContactSide(side, *other);
}

void HeroController::OnCollisionExit(const Collision& contact) {
    // Only leaving the object remembered last counts: after stepping from ground A onto ground B,
    // the exit from A is ignored and the hero stays grounded.
    if (onlyShowMenu_ > 0 || !(contact.other == checkEnterExitCol_)) return;
    LeaveGround();
}

void HeroController::HandleContactSide(TypeCollider side, GameObject& other) {
    typeCollider_ = side;
    contactNow_ = other.Ref();
    // Recorded before the powered-flight return, so the ground remains known even when the contact
    // is otherwise ignored.
    if (side == TypeCollider::bottom) checkEnterExitCol_ = other.Ref();
    // Powered flights pass through everything.
    if (PoweredFlight()) return;
    const BarrierInformation* barrier = other.GetBehaviour<BarrierInformation>();
    switch (side) {
        case TypeCollider::bottom:
            // Running from one ground piece onto the next touches ground with no landing awaited,
            // and must not restart the run clip.
            if (M::statusGame == StatusGame::play && vertical_.LandingAwaited()) {
                HandleOnTerrain();
                // A hero who lands rolling keeps the roll instead of being put back to the run.
                if (!posture_.Rolling()) SetReturnRunBasic(false);
                AutoControlLast();
            }
            break;
        case TypeCollider::left:
        case TypeCollider::right:
            SideHit(side, other);
            break;
        case TypeCollider::front:
            // The board is spent in place of a crash. Without it, a head-on object that has no
            // barrier data does not stop the run.
            if (M::useSkis) {
                RebornSkis();
            } else if (barrier) {
                Sound(M::audioColliderDie);
                ColliderWithBarrier(barrier->typeFalling);
            }
            break;
        case TypeCollider::slower:
            ColliderObjectSlowSpeed();
            break;
        case TypeCollider::top:
            break;
    }
}

void HeroController::SideHit(TypeCollider side, GameObject& other) {
    // A second side hit while a bounce-back is still blocking costs the board or, without one, the
    // run.
    if (lateral_.BounceBlocks()) {
        if (M::useSkis) RebornSkis();
        else ColliderWithBarrier(TypeFalling::backScene);
        return;
    }
    // The wall being ridden keeps touching the hero's side, so those contacts must not count as
    // stumbles.
    if (posture_.RidingWall()) return;
    const BarrierInformation* barrier = other.GetBehaviour<BarrierInformation>();
    if (barrier && barrier->supportSkis && M::useSkis) {
        JumpHero();
        const bool left = side == TypeCollider::left;
        posture_.Step(left ? HeroPosture::Event::rideWallLeft : HeroPosture::Event::rideWallRight);
        const char* slot = left ? (M::useMagnet ? "aniLeftSkisWallMagnet" : "aniLeftSkisWall")
                                : (M::useMagnet ? "aniRightSkisWallMagnet" : "aniRightSkisWall");
        const TypeAniRun kind = left ? (M::useMagnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis)
                                     : (M::useMagnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis);
        CallAniNew(PickClip(slot), kind, false, 1, 0, kNoCap);
        // Keeps the sideways state in place during the ride; EndWallRide later sends the hero back
        // to the lane.
        lateral_.Step(HeroLateral::Event::hold);
        return;
    }
    ColliderObjectSlowSpeed();
    // The list is taken where the hit happened, before the hero is moved; RunBackHero tests
    // against it on the way back.
    GetCollWhenBack();
    // The stumble may have ended in a crash that started the bounce-back.
    if (!lateral_.BounceBlocks()) BackHero(1.0f);
}

void HeroController::EndWallRide(float timeMore) {
    posture_.Step(HeroPosture::Event::leaveWall);
    GetCollWhenBack();
    // timeMore scales the return speed, not its duration, so 2 brings the hero back twice as fast
    // as 1. Unlike a side hit, this costs no chaser stage.
    if (!lateral_.BounceBlocks()) BackHero(timeMore);
}

void HeroController::ColliderObjectSlowSpeed() {
    if (M::statusGame != StatusGame::play || M::gameGuide == "YES") return;
    // From 2, the first stumble gives 1 and slows the hero for a while; the next gives 0, which
    // costs the board or, without one, ends in a catch.
    M::distanceEnemy -= 1;
    if (M::distanceEnemy != 0) {
        // A powered flight still loses the stage but keeps its speed.
        if (!PoweredFlight()) {
            M::speedAddMoreUse = M::speedSlowCollider;
            Invoke("UpdateFarEnemy", M::timeFarEnemy);
        }
    } else if (M::useSkis) {
        RemoveProgress(TypeItems::hoverboard);
        M::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Sound(M::audioCollider);
}

void HeroController::RemoveSpeedSlow() {
    // Touches slow-downs alone: a factor of 0.6 returns to 1, while a boost of 1.5 stays.
    if (M::speedAddMoreUse < 1.0f) M::speedAddMoreUse = 1.0f;
}

void HeroController::GetCollWhenBack() {
    listCollCheck_.clear();
    if (!ScenePhysics::HasCurrent()) return;
    ScenePhysics& physics = ScenePhysics::Current();
    const int barrierLayer = physics.Layers().IndexOf("QRZ-Barrier");
    // An unknown layer leaves the list empty; a negative index must not reach the shift below.
    if (barrierLayer < 0) return;
    for (BoxCollider* collider : physics.OverlapSphere(Object().Position(), kBackCheckRadius, 1u << barrierLayer))
        listCollCheck_.push_back(collider->Object().Ref());
}

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    // The sign points back to the lane: at x 1.5 with the old lane at 0 it is -1, towards smaller
    // x.
    lateral_.StartBounce(Object().Position().x > oldPointBefore_.x ? -1 : 1, numSpeedAct * speedMoveBack * timeMore);
    if (Rigidbody* body = Body()) {
        body->SetKinematic(false);
        // Gravity stays off while the hero is moved sideways; SetDoneBackHero restores the body.
        body->SetUseGravity(false);
    }
}

void HeroController::RunBackHero() {
    if (M::statusGame == StatusGame::flyScene) {
        lateral_.Step(HeroLateral::Event::haltBounce);
        return;
    }
    if (!lateral_.Bouncing()) return;
    // After a crash the push-back still runs, but nothing it meets is a new crash.
    if (M::statusGame != StatusGame::over) {
        const GameObject* mine = ColliderObject();
        const BoxCollider* myBox = mine ? mine->GetBehaviour<BoxCollider>() : nullptr;
        // The hero's centre is what gets tested, so brushing an obstacle's edge on the way back is
        // not a crash.
        const Vec3 hero = myBox ? myBox->WorldCentre() : Object().Position();
        for (const ObjectRef& ref : listCollCheck_) {
            const GameObject* object = ref.Get();
            const BoxCollider* box = object ? object->GetBehaviour<BoxCollider>() : nullptr;
            if (!box || !box->IsActiveAndEnabled() || !Contains(WorldBox(*box), hero)) continue;
            if (M::useSkis) {
                RebornSkis();
            } else {
                // Set before the crash so that runEnd_ names the obstacle met here, not the one
                // that started the bounce-back.
                contactNow_ = ref;
                ColliderWithBarrier(TypeFalling::backScene);
                lateral_.Step(HeroLateral::Event::haltBounce);
                return;
            }
            // The board has paid for this hit, so the remaining candidates are skipped for this
            // frame and the bounce-back continues below.
            break;
        }
    }
    const Vec3 position = Object().Position();
    // Height is kept and z is drawn back to 0 along with the return to the lane.
    const Vec3 target(oldPointBefore_.x, position.y, 0.0f);
    const Vec3 delta = target - position;
    const float step = lateral_.speedBack * GetWorld().GetClock().DeltaTime();
    const float distance = glm::length(delta);
    // Taking the target when it is within one step prevents overshooting and also avoids dividing
    // by a zero distance.
    const Vec3 moved = distance <= step ? target : position + delta / distance * step;
    Object().SetPosition(moved);
    // With the target at 0 and direction -1, x 0.4 gives 0.4 and the bounce goes on; x 0 gives 0
    // and it is done.
    if ((target.x - moved.x) * static_cast<float>(lateral_.sightCheckBack) <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    posture_.Step(HeroPosture::Event::leaveWall);
    lateral_.Step(HeroLateral::Event::settle);
    // Entries kept past their bounce-back would turn a later one into a crash.
    listCollCheck_.clear();
    // In these states other code moves the hero, so the snap to the lane, the body reset and the
    // push below must not interfere.
    if (M::statusGame == StatusGame::flyScene || M::statusGame == StatusGame::bonusEffect || PoweredFlight()) return;
    Object().SetPosition(Vec3(oldPointBefore_.x, Object().Position().y, 0.0f));
    SetRigibodyNormal();
    // The glance to a random side belongs to a normal run; after a crash the fall clip must keep
    // playing.
    if (M::statusGame == StatusGame::play && typeAniRun_ == TypeAniRun::runNormal) {
        if (GetWorld().GetRandom().Range(0, 2) == 0)
            CallAniNew(PickClip("aniSideLeft"), TypeAniRun::seeSideLeft, false, 1, 0, kNoCap);
        else
            CallAniNew(PickClip("aniSideRight"), TypeAniRun::seeSideRight, false, 1, 0, kNoCap);
    }
    AddForceHero(7.0f);
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (M::statusGame == StatusGame::stop) return;
    // On the bonus road a crash ends the bonus road, not the run.
    if (M::useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    vertical_.Step(HeroVertical::Event::endRise);
    SetBackObjectFollow();
    if (!lateral_.BounceBlocks()) BackHero(1.0f);
    // Drops calls still pending, such as UpdateFarEnemy, and has to come before ShowBoxSaveMe is
    // scheduled at the end.
    CancelInvoke();
    double wait = 1.0;
    switch (typeDie) {
        case TypeFalling::front:
            statusHero = StatusHero::fallA;
            CallAniNew(PickClip("aniDieFront"), TypeAniRun::dieFront, false, 1, 0, kNoCap);
            break;
        case TypeFalling::back:
            statusHero = StatusHero::fallA;
            CallAniNew(PickClip("aniDieBack"), TypeAniRun::dieBack, false, 1, 0, kNoCap);
            break;
        case TypeFalling::backScene:
            statusHero = StatusHero::fallB;
            CallAniNew(PickClip("aniDieBackScene"), TypeAniRun::dieBackScene, false, 1, 0, kNoCap);
            if (CameraController* camera = Camera()) camera->timeFollow = 0.01f;
            wait = 2.0;
            break;
        // The catch: the distance is forced to 0 and the chaser is repositioned, with the longest
        // wait, 3 s, before the offer.
        default:
            statusHero = StatusHero::fallC;
            CallAniNew(PickClip("aniDieCatch"), TypeAniRun::dieCatch, false, 1, 0, kNoCap);
            M::distanceEnemy = 0;
            if (EnemyController* chaser = FindChaser(GetWorld())) chaser->SetNearFarPoint(false);
            wait = 3.0;
            break;
    }
    // Indexed by the enum's value, so the order must follow TypeFalling and a new enumerator needs
    // its own entry.
    static constexpr const char* kCauses[] = {"front", "back", "backScene", "policeCatch"};
    runEnd_ = {kCauses[static_cast<int>(typeDie)], contactNow_, GetWorld().GetClock().FrameCount()};
    if (GameObject* panel = M::panelChallenge.Get()) panel->SetActive(false);
    if (CameraController* camera = Camera()) camera->Shake(kCrashShake, kCrashShakeTime);
    PlayCrashBurst(Object().Position() + Vec3(0.0f, 1.0f, 0.0f));
    // RunBackHero then finishes the push-back without looking for new crashes, and ShowBoxSaveMe
    // requires this state when its wait ends.
    M::statusGame = StatusGame::over;
    Invoke("ShowBoxSaveMe", wait);
}

void HeroController::ShowBoxSaveMe() {
    if (M::statusGame == StatusGame::stop) return;
    // An online race has no save-me offer: the run's end leaves the room.
    if (M::startViewOnline) {
        if (const ScenePorts* ports = CurrentPorts(); ports && ports->cancelRoom) ports->cancelRoom();
        return;
    }
    // If the state changed during the wait, the offer is no longer due.
    if (M::statusGame != StatusGame::over) return;
    if (GameObject* box = M::mesSaveMeBox.Get()) {
        box->SetActive(true);
        if (lifecycle) lifecycle->Widgets().FireTrigger(*box, "TriOpen");
    }
    if (lifecycle) lifecycle->OpenSaveMe();
}

void HeroController::ShowPanelCrack() {
    GameObject* panel = M::panelCrackGlass.Get();
    // An already visible panel returns early, so the glass sound is not repeated.
    if (!panel || panel->ActiveSelf()) return;
    panel->SetActive(true);
    Sound(M::audioBrokenGlass);
    if (CameraController* camera = Camera()) camera->ResetTimeFollow();
}

void HeroController::SetBackObjectFollow() {
    // The camera goes back to following the main character, so the marker object is no longer
    // needed and its handle is emptied.
    if (GameObject* marker = itemCamera_.Get()) GetWorld().Destroy(marker);
    itemCamera_ = {};
    CameraController* camera = Camera();
    if (!camera) return;
    camera->ResetTimeFollow();
    camera->SetObjectFollow(M::mainCharacter.Get());
}

void HeroController::RebornSkis() {
    Sound(M::audioParColSkis);
    const GameObject* hero = M::mainCharacter.Get();
    // The cleared radius grows with the game speed: a rangeReborn of 20 at speed 1.5 clears 30
    // around the hero.
    ClearAround(hero ? hero->Position() : Object().Position(), M::rangeReborn * M::speedGame);
    RemoveProgress(TypeItems::hoverboard);
    // Stage and status return to those of an undisturbed run, so earlier stumbles are forgiven
    // along with the hit.
    M::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(PickClip("aniIdleMenu"), TypeAniRun::idleMenu, true, 1, 0, 1);
    statusHero = StatusHero::fallB;
    // With this state set, ColliderWithBarrier and ShowBoxSaveMe return at once, so a stopped run
    // can neither crash nor bring up the offer.
    M::statusGame = StatusGame::stop;
    CancelInvoke();
}

}  // namespace lw
