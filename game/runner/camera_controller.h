// The main camera of a run: the hand-over from the menu's camera move to
// following the hero with critically damped smoothing, the lower view under
// roofs, fixed views and temporary targets that other parts set.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class CameraController : public Behaviour {
public:
    // Last state of the camera's menu move; reaching it hands over to the follow.
    static constexpr const char* kMenuRunState = "CameraMenuRun";

    float timeFollow = 0.25f;
    // Resting pose, and the follow offset from the hero once following.
    Vec3 originPoint{0.0f, 9.0f, -14.0f};
    Vec3 originAngle{18.0f, 0.0f, 0.0f};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // A new run: resting pose, the menu move re-armed, the hand-over awaited.
    void CallStart();
    void ResetTimeFollow() { timeFollow = originTimeFollow_; }
    void ResetDeltaPoint() { deltaPoint_ = originDeltaPoint_; }
    void UpdateDeltaPoint(const Vec3& addMore) { deltaPoint_ += addMore; }
    void SetObjectFollow(GameObject* newObject) { objectFollow_ = newObject ? newObject->Ref() : ObjectRef{}; }
    // Follows a marker left at the point's current place, so the point's own
    // object (a pooled chunk item) stays where it is.
    void SetObjectFollowPoint(const GameObject& followPoint);
    void ResetPointAngle();
    // Holds the view for `timeStay` seconds, then follows with `newTimeFollow`.
    void SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow);
    // Lowers the pitch toward level by `degrees` (the flights' climb).
    void LowerPitch(float degrees);
    // Shakes the view by up to `strength` units, dying away over `seconds` (a crash).
    void Shake(float strength, float seconds);

    // Timed callbacks.
    void StartAllowFollow() { allowFollow_ = true; }
    void CheckDoneAnimation();

    bool FollowStarted() const { return mesStartFollow_; }
    bool AllowFollow() const { return allowFollow_; }
    GameObject* ObjectFollow() const { return objectFollow_.Get(); }
    const Vec3& DeltaPoint() const { return deltaPoint_; }
    float OriginTimeFollow() const { return originTimeFollow_; }

    // Height compression under roofs.
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;

private:
    bool CompressHeight() const;
    Vec3 FollowOffset(const GameObject& target) const;

    float originTimeFollow_ = 0.25f;
    Vec3 originDeltaPoint_{0.0f};
    Vec3 deltaPoint_{0.0f};
    Vec3 deltaAngle_{0.0f};
    bool mesStartFollow_ = false;
    Vec3 velocityPoint_{0.0f};
    Vec3 velocityRotate_{0.0f};
    ObjectRef objectFollow_;
    bool allowFollow_ = true;
    ObjectRef marker_;
    // The shake's offset is taken off before the follow and put back after,
    // so the follow never chases it.
    Vec3 shakeOffset_{0.0f};
    float shakeStrength_ = 0.0f;
    float shakeTime_ = 0.0f;
    float shakeLeft_ = 0.0f;
};

// The CameraController of the object tagged "MainCamera", or null.
CameraController* FindCameraController(World& world);

}  // namespace lw
