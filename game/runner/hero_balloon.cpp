// The balloon flight: the hero takes the balloon, climbs to balloonHeight
// while the track switches to a new scene underneath, drops, lands on the
// new scene and leaves the balloon behind on the ground it landed on.
#include "game/runner/hero_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/runner/camera_controller.h"
#include "game/runner/change_height_fog.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"
#include "game/track/terrain_controller.h"

namespace lw {
namespace {

using M = Modules;

constexpr float kNoCap = -1.0f;
// RunFlyBalloon multiplies this by the frame time, so a 0.02 s frame passes 1.4 to LowerPitch and
// the tilt takes as long at any frame rate.
constexpr float kPitchDownPerSecond = 70.0f;
constexpr double kBalloonLeftFor = 3.0;

// The fog sits on the camera's own object; the result is null without a camera or without that
// behaviour, so callers test it before use.
ChangeHeightFog* HeightFog(CameraController* camera) {
    return camera ? camera->Object().GetBehaviour<ChangeHeightFog>() : nullptr;
}

// A copy of the item's look (its models' meshes), without its collider or
// item behaviour.
GameObject& CopyLook(World& world, const GameObject& item, GameObject& parent) {
    // Being a child of `parent`, the copy travels with it. The pose is set after parenting, from
    // the item's world pose, so the balloon shows up exactly where the item stood.
    GameObject& copy = world.Create("HotAirBalloon", &parent);
    copy.SetPosition(item.Position());
    copy.SetRotation(item.Rotation());
    // A lambda cannot name itself, so it is handed in as `self` to recurse through the child tree.
    const auto copyMeshes = [&world](const GameObject& from, GameObject& to, auto& self) -> void {
        for (const auto& b : from.Behaviours())
            if (const auto* r = dynamic_cast<const MeshRenderer*>(b.get())) {
                auto& mesh = to.AddBehaviour<MeshRenderer>(r->mesh, r->material);
                mesh.tint = r->tint;
            }
        for (const ObjectRef& childRef : from.Children()) {
            const GameObject* child = childRef.Get();
            // Skipping an inactive child also skips its whole subtree, so parts hidden on the item
            // do not appear in the copy.
            if (!child || !child->ActiveSelf()) continue;
            GameObject& made = world.Create(child->Name(), &to);
            // Local values keep nested parts at the same offsets under their new parent, wherever
            // the copy itself is placed.
            made.SetLocalPosition(child->LocalPosition());
            made.SetLocalRotation(child->LocalRotation());
            made.SetLocalScale(child->LocalScale());
            self(*child, made, self);
        }
    };
    copyMeshes(item, copy, copyMeshes);
    return copy;
}

}  // namespace

TerrainController* HeroController::Track() const {
    CameraController* camera = Camera();
    return camera ? camera->Object().GetBehaviour<TerrainController>() : nullptr;
}

void HeroController::TakeBalloon(GameObject& item, ItemInformation& info) {
    Object().SetPosition(Vec3(item.Position().x, item.Position().y, 0.0f));
    // A balloon from an earlier flight can still be lying on the track; overwriting the handle
    // without destroying it would leave that one with no owner.
    if (GameObject* old = myHotAirBalloon_.Get()) GetWorld().Destroy(old);
    myHotAirBalloon_ = CopyLook(GetWorld(), item, Object()).Ref();
    // The item is reset and switched off after CopyLook, which reads its live pose and its active
    // children.
    info.ResetItem();
    item.SetActive(false);
    RunFunctionItem(TypeItems::balloon, item.Position().x, false);
}

void HeroController::StartBalloon(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    RemoveEffectItemFly();
    lateral_.Step(HeroLateral::Event::reset);
    vertical_.Step(HeroVertical::Event::endRise);
    // Obstacles gathered for an earlier bounce-back must not be tested again after the flight.
    listCollCheck_.clear();
    M::distanceEnemy = 2;
    // From here on OnCollisionEnter passes contacts to BalloonContact instead of
    // HandleContactSide, and RunBackHero halts a bounce still under way.
    M::statusGame = StatusGame::flyScene;
    SetAniAddBalloon();
    if (CameraController* camera = Camera()) camera->UpdateDeltaPoint(Vec3(0.0f, 3.0f, 0.0f));
    if (GameObject* pool = M::poolOthers.Get())
        if (auto* high = pool->GetBehaviour<HighItemsController>()) high->ResetAllItems();
}

void HeroController::SetAniAddBalloon() {
    EndOtherFlights();
    M::useJumper = false;
    SetAniAfterFall();
    CallAniNew(PickClip("aniMoveUp"), TypeAniRun::balloonUp, false, 1, 0, kNoCap);
}

// The end of balloonUp or balloonDown during the flight.
void HeroController::EndBalloonClip() {
    // The clips drive the flight: the end of balloonUp starts the climb, and the end of
    // balloonDown, begun by the landing contact, returns the game to play. Other clips ending here
    // change nothing.
    if (mesAniRunNow_ == TypeAniRun::balloonDown) {
        SetReturnRunBasic(true);
        M::statusGame = StatusGame::play;
    } else if (mesAniRunNow_ == TypeAniRun::balloonUp) {
        CallAniNew(PickClip("aniDriver"), TypeAniRun::balloonDriver, true, 1, 0, M::maxSpeedAni);
        FlyBalloon();
    }
}

void HeroController::FlyBalloon() {
    vertical_.Step(HeroVertical::Event::land);  // no landing awaited while climbing
    CameraController* camera = Camera();
    if (camera) camera->ResetTimeFollow();
    // Fixed at take-off, so a later change of numSpeedAct does not alter a climb already under
    // way.
    speedFlying_ = numSpeedAct * speedBalloonFly;
    if (Rigidbody* body = Body()) {
        // RunFlyBalloon writes the position itself, so gravity and forces must not act on the body
        // until SetFallBalloon restores it.
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    mesFlyBalloon_ = true;
    if (ChangeHeightFog* fog = HeightFog(camera)) fog->SetEnabled(true);
    runTimeFlying_ = 0.0f;
}

void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon_) return;
    const float dt = GetWorld().GetClock().DeltaTime();
    const Vec3 p = Object().Position();
    const float step = speedFlying_ * dt;
    // The clamp lands exactly on balloonHeight, which the comparison below relies on: at height
    // 20, y 19.9 and a step of 0.2, y becomes 20 and the climb is over.
    const float y = std::min(p.y + step, balloonHeight);
    Object().SetPosition(Vec3(p.x, y, p.z));
    if (y < balloonHeight) {
        if (CameraController* camera = Camera()) camera->LowerPitch(kPitchDownPerSecond * dt);
        return;
    }
    // isFlying_ lets the scene change be requested once per flight, although this point is reached
    // in each frame spent at the top; SetFallBalloon clears it for the next flight.
    if (!isFlying_) {
        isFlying_ = true;
        if (TerrainController* track = Track()) track->SetNewScene(-1);
    }
    runTimeFlying_ += dt;
    if (runTimeFlying_ >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying_ = false;
    vertical_.Step(HeroVertical::Event::fallStarts);
    // Ends the per-frame climb, while statusGame stays flyScene so that the coming ground contact
    // still goes to BalloonContact.
    mesFlyBalloon_ = false;
    SetRigibodyNormal();
    if (CameraController* camera = Camera()) camera->ResetDeltaPoint();
}

bool HeroController::BalloonDropping() const {
    // mesFlyBalloon_ is also false while the balloonUp clip plays, before the climb, so the
    // awaited landing is needed as well to tell the drop apart.
    return M::statusGame == StatusGame::flyScene && !mesFlyBalloon_ && vertical_.LandingAwaited();
}

void HeroController::BalloonContact(TypeCollider side, GameObject& other) {
    // The balloonDriver test makes the landing count once: after balloonDown has started, a
    // further ground contact returns here.
    if (side != TypeCollider::bottom || !vertical_.LandingAwaited() || mesAniRunNow_ != TypeAniRun::balloonDriver)
        return;
    HandleOnTerrain();
    CallAniNew(PickClip("aniMoveDown"), TypeAniRun::balloonDown, false, 1, 0, kNoCap);
    if (GameObject* balloon = myHotAirBalloon_.Get()) {
        // The ground it is handed to carries it away behind the hero.
        balloon->SetParent(&other, true);
    }
    // Cancelling first leaves one pending call, timed from this landing.
    CancelInvoke("DestroyBalloon");
    Invoke("DestroyBalloon", kBalloonLeftFor);
    if (ChangeHeightFog* fog = HeightFog(Camera())) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}

void HeroController::DestroyBalloon() {
    if (GameObject* balloon = myHotAirBalloon_.Get()) GetWorld().Destroy(balloon);
    // Emptying the handle lets the next TakeBalloon start with nothing to destroy.
    myHotAirBalloon_ = {};
}

}  // namespace lw
