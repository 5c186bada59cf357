// The chaser's replay, stage moves, clips and end-of-run reaction. The replay
// is recorded once per physics step, so its delay does not depend on frames.
#include "game/runner/enemy_controller.h"

#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"

namespace lw {
namespace {

using M = Modules;

// Each physics step stores the hero's position and status in a ring; once it is full, the oldest
// entry gives the target point and the clip kind. Update eases x and y toward that point, while
// depth belongs to a separate near or far move started by a change of distanceEnemy. ReStart must
// run once mainCharacter is set, as it alone stores the hero to follow and the offset to it; until
// then nothing is recorded. At the end of a run one clip is chosen by how the hero fell.
void PlaySound(const AudioClipHandle& clip) { M::PlayAudioClipFree(clip, false); }

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 delta = to - from;
    const float length = glm::length(delta);
    // Returns the target itself when it is within reach, so the move never overshoots, and a zero
    // length is never divided by. From -14 to -4 with a step of 3 the result is -11.
    if (length <= maxStep || length == 0.0f) return to;
    return from + delta / length * maxStep;
}

}  // namespace

void EnemyController::Awake() {
    // A chaser made without a restart still has a ring to record into.
    steps_.assign(static_cast<std::size_t>(std::max(timeDelayFollow, 1)) + 1, Step{});
}

void EnemyController::Start() {
    pointNewEnemy_ = Object().Position();
    CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, kEnemyNoCap);
}

HeroController* EnemyController::Hero() const {
    GameObject* hero = myHero_.Get();
    return hero ? hero->GetBehaviour<HeroController>() : nullptr;
}

ClipPlayer* EnemyController::Clips() {
    auto* player = Object().GetBehaviourInChildren<AnimationPlayer>();
    if (!player) return nullptr;
    // Bound once, on the first call that finds a player; clip names changed later are not added.
    if (!clipsBound_) {
        clipsBound_ = true;
        for (const std::string* clip : {&aniRun, &aniJump, &aniFall, &aniStan, &aniAttack, &aniIdleStart})
            if (!clip->empty() && !player->Player().HasClip(*clip)) player->AddClip(*clip);
    }
    return &player->Player();
}

bool EnemyController::Halted() const {
    return GetWorld().GetClock().TimeScale() == 0.0f || M::statusGame == StatusGame::menu ||
           M::statusGame == StatusGame::start || M::statusGame == StatusGame::pause;
}

void EnemyController::ReStart(bool firstStart) {
    overGame_ = false;
    // One slot more than the delay: a delay of 10 needs 11 entries for the newest step and the one
    // 10 steps before it.
    steps_.assign(static_cast<std::size_t>(std::max(timeDelayFollow, 1)) + 1, Step{});
    stepFirst_ = stepCount_ = 0;
    // Comes before the offset below, which must be measured from the restart position and not from
    // where the last run ended.
    SetNearFarPoint(true);
    myHero_ = M::mainCharacter;
    if (GameObject* hero = myHero_.Get()) detalPoint_ = hero->Position() - Object().Position();
    if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1.0f, M::moreSpeedAni, M::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    Vec3 point = Object().Position();
    if (newPointX) point.x = pointX;
    if (GameObject* hero = M::mainCharacter.Get()) point.y = hero->Position().y;
    point.z = M::distanceEnemy < 2 ? pointZNear : pointZFar;
    Object().SetPosition(point);
    pointNewEnemy_ = point;
    if (M::distanceEnemy < 2) ShowMesh();
    else HideMesh();
}

void EnemyController::ShowMesh() {
    // Only showing is blocked during a bonus; HideMesh still works then.
    if (M::useBonus) return;
    for (const ObjectRef& child : Object().Children())
        if (GameObject* model = child.Get()) model->SetActive(true);
}

void EnemyController::HideMesh() {
    for (const ObjectRef& child : Object().Children())
        if (GameObject* model = child.Get()) model->SetActive(false);
}

bool EnemyController::MeshShown() const {
    for (const ObjectRef& child : Object().Children())
        if (GameObject* model = child.Get(); model && model->ActiveSelf()) return true;
    return false;
}

void EnemyController::FixedUpdate() {
    if (Halted()) return;
    GameObject* heroObject = M::mainCharacter.Get();
    HeroController* hero = Hero();
    if (!heroObject || !hero) return;
    const std::size_t capacity = steps_.size();
    // Writes behind the newest entry and wraps: with capacity 11, first 3 and count 10 the slot is
    // 13 % 11 = 2.
    steps_[(stepFirst_ + stepCount_) % capacity] = Step{heroObject->Position(), hero->statusHero};
    ++stepCount_;
    // With the newest step in, the oldest is exactly timeDelayFollow steps old.
    if (stepCount_ < capacity) return;
    const Step& oldest = steps_[stepFirst_];
    Vec3 point = oldest.point - detalPoint_;
    // Once the run is over, the lane comes from the hero's old point and no longer from the
    // recording.
    if (M::statusGame == StatusGame::over) point.x = hero->GetOldPoint().x;
    // Depth stays the chaser's own, because RunMoveNearFarFollow controls it.
    pointNewEnemy_ = Vec3(point.x, point.y, Object().Position().z);
    mesRunAniNow_ = oldest.status;
    stepFirst_ = (stepFirst_ + 1) % capacity;
    // Leaves the ring one short of full, so each later recorded step fills it again and yields one
    // new target.
    --stepCount_;
}

void EnemyController::Update() {
    if (Halted()) return;
    const float dt = GetWorld().GetClock().DeltaTime();
    if ((M::statusGame == StatusGame::over || M::statusGame == StatusGame::stop) && !overGame_) PlayEndClip();
    // Stage 0 is ignored and not remembered, so going 1, 0, 1 starts no move.
    if (M::distanceEnemy != oldDistanceEnemy_ && M::distanceEnemy != 0) {
        oldDistanceEnemy_ = M::distanceEnemy;
        MoveNearFarFollow();
    }
    RunMoveNearFarFollow();
    const Vec3 now = Object().Position();
    const Vec3 toward(pointNewEnemy_.x, pointNewEnemy_.y, now.z);
    // Covers a share of the remaining way: 0.4 of it at dt 0.02. From dt 0.05 on the share is
    // capped at 1, or a slow frame would overshoot.
    Object().SetPosition(glm::mix(now, toward, std::min(20.0f * dt, 1.0f)));
    if (mesRunAniNow_ != mesRunAniOld_ && M::statusGame == StatusGame::play) {
        PlayAnimation();
        mesRunAniOld_ = mesRunAniNow_;
    }
    ReturnRunBasic();
}

void EnemyController::PlayEndClip() {
    const HeroController* hero = Hero();
    if (!hero) return;
    switch (hero->statusHero) {
    case StatusHero::fallC: CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0.0f, kEnemyNoCap); break;
    case StatusHero::fallB: CallAniNew(aniStan, StatusHero::fallB, false, 1.0f, 0.0f, kEnemyNoCap); break;
    case StatusHero::fallA: CallAniNew(aniStan, StatusHero::fallA, false, 1.0f, 0.0f, kEnemyNoCap); break;
    default: return;  // looked at again next frame
    }
    overGame_ = true;
}

void EnemyController::MoveNearFarFollow() {
    // Fixed for the whole move: 15 at game speed 2 gives 30 units per second, even if the game
    // speed changes on the way.
    speedMove_ = static_cast<float>(speedMoveNearFar) * M::speedGame;
    if (oldDistanceEnemy_ == 2) {
        if (playAudio) PlaySound(M::audioPoFar);
        pointFinalMove_ = pointZFar;
        sightCheckMove_ = -1;
    } else {
        if (playAudio) PlaySound(M::audioPoNear);
        pointFinalMove_ = pointZNear;
        sightCheckMove_ = 1;
        // The models appear as the approach starts, but on a retreat they are hidden only on
        // arrival, so both moves can be seen.
        ShowMesh();
    }
    mesMoveNearFar_ = true;
}

void EnemyController::RunMoveNearFarFollow() {
    if (!mesMoveNearFar_) return;
    const float dt = GetWorld().GetClock().DeltaTime();
    const Vec3 now = Object().Position();
    const Vec3 moved = MoveTowards(now, Vec3(now.x, now.y, pointFinalMove_), speedMove_ * dt);
    Object().SetPosition(moved);
    // The sign makes the remaining way positive in either direction. Toward -4 from -6 it is 2 * 1
    // = 2 and the move goes on; toward -14 from -9 it is -5 * -1 = 5. At zero or below the target
    // is reached.
    if ((pointFinalMove_ - moved.z) * static_cast<float>(sightCheckMove_) <= 0.0f) {
        mesMoveNearFar_ = false;
        if (oldDistanceEnemy_ == 2) HideMesh();
    }
}

void EnemyController::CallAniNew(std::string_view aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    ClipPlayer* player = Clips();
    // A missing clip changes nothing: the kind, clipNow_ and the playing clip stay as they were.
    if (!player || aniClip.empty() || !player->HasClip(aniClip)) return;
    mesRunAniNow_ = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != kEnemyNoCap && speed > maxSpeed) speed = maxSpeed;
    player->PlayFromStart(aniClip, speed, loopAni ? WrapMode::Loop : WrapMode::Once);
    clipNow_ = std::string(aniClip);
}

float EnemyController::CallAniMenu(std::string_view aniClip, float speedAni) {
    ClipPlayer* player = Clips();
    if (!player || aniClip.empty() || !player->HasClip(aniClip)) return 0.0f;
    player->SetSpeed(aniClip, speedAni);
    player->Play(aniClip);
    clipNow_ = std::string(aniClip);
    // Playing time in seconds at this speed: a clip of 2 seconds at 0.5 takes 4. Zero or negative
    // speed returns 0 and avoids the division.
    return speedAni > 0.0f ? player->Length(aniClip) / speedAni : 0.0f;
}

void EnemyController::PlayAnimation() {
    switch (mesRunAniNow_) {
    case StatusHero::run: CallAniNew(aniRun, StatusHero::run, true, 1.0f, M::moreSpeedAni, M::maxSpeedAni); break;
    case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, kEnemyNoCap); break;
    case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, kEnemyNoCap); break;
    default: break;  // the current clip goes on
    }
}

void EnemyController::ReturnRunBasic() {
    if (M::statusGame == StatusGame::over) return;
    ClipPlayer* player = Clips();
    // Restarts the clip of the current kind when a single-play clip has run out. A fall is left
    // out, so its clip plays once and is not repeated.
    if (player && !player->IsPlaying() && mesRunAniNow_ != StatusHero::fall) PlayAnimation();
}

}  // namespace lw
