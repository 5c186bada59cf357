// Camera hand-over, follow and fixed views. The hand-over never waits for
// ever: without the menu move's end state it follows once the run is played.
#include "game/runner/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/core/modules.h"
#include "game/runner/smooth_damp.h"

namespace lw {
namespace {

using M = Modules;

// The run is under the player's control (or past it): the menu move is over
// whatever its animation says.
bool RunUnderWay() { return M::statusGame != StatusGame::menu && M::statusGame != StatusGame::start; }

}  // namespace

void CameraController::Awake() {
    // Invoke finds these by name, so the strings must match the ones passed in OnEnable,
    // CallStart, CheckDoneAnimation and SetPointAngle.
    BindMethod("StartAllowFollow", [this] { StartAllowFollow(); });
    BindMethod("CheckDoneAnimation", [this] { CheckDoneAnimation(); });
}

void CameraController::OnEnable() {
    // Drops a check still pending, so that a single chain of checks runs after enabling.
    CancelInvoke();
    Invoke("CheckDoneAnimation", 0.1);
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::Start() {
    allowFollow_ = true;
    // Keeps the value set before the first frame, which CallStart and ResetTimeFollow bring back
    // after SetPointAngle has replaced it.
    originTimeFollow_ = timeFollow;
}

void CameraController::CallStart() {
    // This also drops the end of a hold begun by SetPointAngle, which is why allowFollow_ is set
    // by hand below.
    CancelInvoke();
    deltaPoint_ = Vec3(0.0f);
    deltaAngle_ = Vec3(0.0f);
    // Speed left over from the last run would jolt the next hand-over.
    velocityPoint_ = Vec3(0.0f);
    velocityRotate_ = Vec3(0.0f);
    allowFollow_ = true;
    ResetPointAngle();
    timeFollow = originTimeFollow_;
    // Rewound and switched on again, since the hand-over switched it off and a move left in its
    // end state would count as arrived at the first check.
    if (auto* menuMove = Object().GetBehaviour<AnimatorBehaviour>()) {
        if (Animator* animator = menuMove->Get()) animator->Reset();
        menuMove->SetEnabled(true);
    }
    Invoke("CheckDoneAnimation", 0.1);
}

void CameraController::CheckDoneAnimation() {
    auto* menuMove = Object().GetBehaviour<AnimatorBehaviour>();
    // A missing or disabled animator never counts as arrived; the hand-over then rests on
    // RunUnderWay alone.
    const bool arrived = menuMove && menuMove->Enabled() && menuMove->IsInState(kMenuRunState);
    if (!arrived && !RunUnderWay()) {
        // Each check books only the next one, so the chain ends by itself at the hand-over.
        Invoke("CheckDoneAnimation", 0.1);
        return;
    }
    objectFollow_ = M::mainCharacter;
    // Switched off so that the menu move and LateUpdate do not both drive the camera's pose.
    if (menuMove) menuMove->SetEnabled(false);
    // The resting point doubles as the offset from the hero. The second copy lets ResetDeltaPoint
    // undo what UpdateDeltaPoint adds.
    deltaPoint_ = originDeltaPoint_ = originPoint;
    deltaAngle_ = originAngle;
    mesStartFollow_ = true;
}

void CameraController::ResetPointAngle() {
    Object().SetPosition(originPoint);
    Object().SetRotation(QuatFromEuler(originAngle));
}

void CameraController::SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow) {
    timeFollow = newTimeFollow;
    // LateUpdate leaves the pose alone while this is false, until the call booked below sets it
    // again.
    allowFollow_ = false;
    Object().SetPosition(newPoint);
    Object().SetRotation(QuatFromEuler(newAngle));
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::SetObjectFollowPoint(const GameObject& followPoint) {
    GameObject* marker = marker_.Get();
    // One marker is made on first need and moved on later calls.
    if (!marker) {
        marker = &GetWorld().Create("CameraFollowMarker");
        marker_ = marker->Ref();
    }
    marker->SetPosition(followPoint.Position());
    marker->SetRotation(followPoint.Rotation());
    objectFollow_ = marker_;
}

void CameraController::LowerPitch(float degrees) {
    Vec3 euler = Object().EulerAngles();
    // Angles past 180 are read as negative, so 350 counts as -10. Lowering by 15 then takes 18 to
    // 3 and -10 to 0, never past level.
    const float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    euler.x = pitch > 0.0f ? std::max(0.0f, pitch - degrees) : std::min(0.0f, pitch + degrees);
    Object().SetRotation(QuatFromEuler(euler));
}

bool CameraController::CompressHeight() const {
    return !(M::useJumper || M::useRocket || M::useCable || M::statusGame == StatusGame::flyScene ||
             M::allowUseHoverbike);
}

Vec3 CameraController::FollowOffset(const GameObject& target) const {
    Vec3 offset = deltaPoint_;
    if (!CompressHeight()) return offset;
    const float y = target.Position().y;
    // With the default numbers a hero at y = 4 is 5 above the ground level of -1, so the offset
    // drops by 5 / 2.5 = 2, from 9 to 7. The camera thus climbs 3 units for the hero's 5. From 15
    // above the level on, the full offset applies.
    const float ground = y < heightBasic ? heightUnder : heightBasic;
    if (y < ground + heightMaxAllow) offset.y = deltaPoint_.y - (y - ground) / numConver;
    return offset;
}

void CameraController::Shake(float strength, float seconds) {
    shakeStrength_ = strength;
    // The floor keeps LateUpdate from dividing by zero when `seconds` is 0. A new shake replaces a
    // running one.
    shakeTime_ = std::max(seconds, 0.01f);
    shakeLeft_ = shakeTime_;
}

void CameraController::LateUpdate() {
    const float dt = GetWorld().GetClock().DeltaTime();
    GameObject& camera = Object();
    if (shakeOffset_ != Vec3(0.0f)) camera.SetPosition(camera.Position() - shakeOffset_);
    shakeOffset_ = Vec3(0.0f);
    GameObject* target = objectFollow_.Get();
    // Needs the hand-over done, a target that still exists and no fixed view being held.
    if (mesStartFollow_ && target && allowFollow_) {
        camera.SetPosition(SmoothDamp(camera.Position(), target->Position() + FollowOffset(*target), velocityPoint_,
                                      timeFollow, dt));
        camera.SetRotation(QuatFromEuler(SmoothDampAngles(camera.EulerAngles(), target->EulerAngles() + deltaAngle_,
                                                          velocityRotate_, timeFollow, dt)));
    }
    if (shakeLeft_ <= 0.0f) return;
    shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
    // Two unrelated wobbles across and up, fading as the shake runs out.
    const float t = shakeTime_ - shakeLeft_;
    // A shake of strength 2 over 0.5 seconds with 0.2 left has a fade of 0.4, so it moves at most
    // 0.8 across and 0.56 up.
    const float fade = shakeLeft_ / shakeTime_;
    shakeOffset_ = shakeStrength_ * fade * Vec3(std::sin(t * 47.0f), 0.7f * std::sin(t * 61.0f + 1.3f), 0.0f);
    camera.SetPosition(camera.Position() + shakeOffset_);
}

CameraController* FindCameraController(World& world) {
    GameObject* camera = world.FindWithTag("MainCamera");
    return camera ? camera->GetBehaviour<CameraController>() : nullptr;
}

}  // namespace lw
