// The chaser: runs behind the hero, replays the hero's moves a fixed number
// of physics steps late, and comes into view or drops back as the shared
// chaser stage (Modules.distanceEnemy) changes; it only reacts to the stage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"

namespace lw {

class ClipPlayer;
class HeroController;

// Pass as maxSpeed for no cap.
inline constexpr float kEnemyNoCap = -1.0f;

class EnemyController : public Behaviour {
public:
    // Clips by name in the shared animation library; "" is none.
    std::string aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f;
    int timeDelayFollow = 10;
    bool playAudio = true;
    int speedMoveNearFar = 15;
    // Depths behind the hero (pointZNear > pointZFar) and the restart lane offset.
    float pointZNear = -4.0f;
    float pointZFar = -14.0f;
    float pointX = 0.0f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void ReStart(bool firstStart);
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    void CallAniNew(std::string_view aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    float CallAniMenu(std::string_view aniClip, float speedAni);

    // Read-only state for the dump and tests.
    StatusHero RunAniNow() const { return mesRunAniNow_; }
    const Vec3& PointNewEnemy() const { return pointNewEnemy_; }
    bool MoveNearFarRunning() const { return mesMoveNearFar_; }
    bool OverGame() const { return overGame_; }
    bool MeshShown() const;
    // The clip started last, "" before any.
    const std::string& ClipNow() const { return clipNow_; }

private:
    // One recorded physics step of the hero.
    struct Step {
        Vec3 point{0.0f};
        StatusHero status = StatusHero::run;
    };

    ClipPlayer* Clips();
    HeroController* Hero() const;
    bool Halted() const;
    void PlayAnimation();
    void ReturnRunBasic();
    void MoveNearFarFollow();
    void RunMoveNearFarFollow();
    void PlayEndClip();

    StatusHero mesRunAniNow_ = StatusHero::run;
    StatusHero mesRunAniOld_ = StatusHero::run;
    Vec3 detalPoint_{0.0f};
    // Ring of the last timeDelayFollow + 1 steps: fixed memory during a run.
    std::vector<Step> steps_;
    std::size_t stepFirst_ = 0;
    std::size_t stepCount_ = 0;
    int oldDistanceEnemy_ = 1;
    bool mesMoveNearFar_ = false;
    bool overGame_ = false;
    ObjectRef myHero_;  // the object of the HeroController followed
    Vec3 pointNewEnemy_{0.0f};
    float speedMove_ = 1.0f;
    float pointFinalMove_ = 1.0f;
    int sightCheckMove_ = 1;
    std::string clipNow_;
    bool clipsBound_ = false;
};

}  // namespace lw
