// The hero of a run: lanes, jumps, rolls, falls and landings on the streamed
// track, the animation kind it plays, and its answer to contacts (stumbles,
// bounce-backs, wall rides, crashes) up to the hand-over to the save-me offer.
// Its motion state lives in three machines, sideways (hero_lateral.h),
// vertical (hero_vertical.h) and posture (hero_posture.h); a new kind of
// motion adds its states there and drives them from here.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"
#include "game/runner/hero_contact_side.h"
#include "game/runner/hero_lateral.h"
#include "game/runner/hero_posture.h"
#include "game/runner/hero_vertical.h"

namespace lw {

class BoxCollider;
class CameraController;
class ClipPlayer;
class ItemInformation;
class Rigidbody;
class RunLifecycle;
class TerrainController;

// Clip slots of a character ("aniRunNormal" -> clip names); a slot with
// several clips plays one of them picked at random.
using HeroClipSlots = std::map<std::string, std::vector<std::string>, std::less<>>;

// Queued command of addMoreMove.
enum class HeroCommand { none = 0, left = 1, right = 2, up = 3, down = 4 };

class HeroController : public Behaviour {
public:
    // Catalogue fields, read by the character pages.
    std::string idHero = "001";
    std::string codeBody = "N01";
    float costHero = 10000.0f;
    int noteHero = 0;
    // Paths below the root: where the menu intro starts the character's
    // run-in, and the parts it puts away at the run's start and on a board.
    std::string pointShowHero;
    std::vector<std::string> listObjectHide;
    // The clip that poses the character stunned on the result page.
    std::string modelIdelStun;
    // The clips that pose the character behind a race's result.
    std::string modelIdelWin = "hero_win", modelIdelLose = "hero_lose";
    std::string iconSale;  // the sale badge's sprite; empty: not on sale

    HeroClipSlots clips;

    // Tuning; these defaults are the class's own, far too slow for play, so
    // each character template carries its own values.
    float numSpeedAni = 3.0f;
    float numSpeedAct = 2.0f;
    float moveLeftRight = 5.0f;
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
    float timeFallJumper = 2.0f, timeFallPower = 0.3f, timeFallNormal = 0.2f;

    StatusHero statusHero = StatusHero::run;

    // The chosen board's model, attached while a hoverboard is in use; none
    // takes the board of Modules.codeSkisUse.
    ObjectRef mySkis;

    // The run it belongs to: its save-me offer, game over, hoverbike lock and
    // widgets. Not owned; none leaves those calls undone.
    RunLifecycle* lifecycle = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& contact) override;
    void OnCollisionExit(const Collision& contact) override;
    // Pickups.
    void OnTriggerEnter(const Collision& contact) override;

    // Swipes; a command that cannot run now waits in the queue when asked to.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    // The double tap: mounts a hoverboard from the stock.
    void UseSkis();

    // Power-ups: the effect of one item, their ends and running styles.
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveJumperItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void RemoveXPointItem();
    static void RemoveProgress(TypeItems codeItem);
    void ResetItemUse();
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniRemoveSkis();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniRemoveJumperRocketCable();
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void SetLaneFollowItem(float pointItems);

    // The balloon flight and the bonus road.
    float timeFlying = 0.0f;     // time at the balloon's top before the drop
    bool hideMeshBonus = false;  // the models are hidden for the bonus-road change
    void RunFlyBalloon();
    void FlyBalloon();
    void SetFallBalloon();
    void DestroyBalloon();
    void SetAniAddBalloon();
    void SetAniAddBonus();
    // The end of the bonus road: 0 fell off, 1 crashed, 2 the reward box.
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();
    GameObject* Balloon() const { return myHotAirBalloon_.Get(); }
    bool FlyingBalloon() const { return mesFlyBalloon_; }
    bool OverBonusRoad() const { return overBonusRoad_; }

    // Run control.
    void ReStart();
    void ResetStatus();
    void SetupShowMenu(int indexValue);
    // The clips of every slot, on the model's player; Start does it, and a
    // model on show that plays a clip at once does it first.
    void AddClips();

    // Animation.
    void CallAniNew(std::string_view aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    float CallAniMenu(std::string_view aniClip, float speedAni, bool loopAni);
    // A clip of the slot, picked at random among several; "" when empty.
    // The name lives as long as the slots.
    std::string_view PickClip(std::string_view slot) const;
    void SetAniFalling();
    void SetAniAfterFall();
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;

    // Ground and ceiling probes.
    float GetGroundNear() const;
    Vec3 GetOldPoint() const { return oldPointBefore_; }
    bool CheckNearGround(float heightCheck) const;

    // Physics and state operations.
    void JumpHero();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    void HandleOnTerrain();
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool ResetDown(bool addFore, bool checkDown);
    void SetReturnRunBasic(bool autoReturn);
    void AutoControlLast();

    // Contacts: steps after the side is known (also what a test drives).
    void HandleContactSide(TypeCollider side, GameObject& other);
    void ColliderWithBarrier(TypeFalling typeDie);
    void ColliderObjectSlowSpeed();
    void RemoveSpeedSlow();
    void GetCollWhenBack();
    void BackHero(float timeMore);
    void RunBackHero();
    void SetDoneBackHero();
    void RebornSkis();
    void ShowPanelCrack();
    void ShowBoxSaveMe();
    void SetBackObjectFollow();
    void SetStopGame();

    // Timed callbacks.
    void UpdateFarEnemy();
    void CheckCeintBlock();
    void RemoveGuide();
    void UpdateXPoint();
    void AudoHideChallenge();

    // Read-only state for the dump, the built-in player and tests.
    TypeAniRun AniNow() const { return mesAniRunNow_; }
    TypeAniRun RunStyle() const { return typeAniRun_; }
    int LaneOld() const { return lateral_.numberLaneOld; }
    HeroCommand Queued() const { return addMoreMove_; }
    bool IsDown() const { return posture_.Rolling(); }
    bool OnGround() const { return vertical_.JumpDone(); }
    bool IsFalling() const { return vertical_.LandingAwaited(); }
    bool MoveRunning() const { return lateral_.ChangeUnfinished(); }
    bool BackRunning() const { return lateral_.BounceBlocks(); }
    bool RiseRunning() const { return vertical_.Rising(); }
    const HeroVertical& Vertical() const { return vertical_; }
    int WallRide() const { return posture_.WallSide(); }
    GameObject* SkisNow() const { return skisNow_.Get(); }
    TypeCollider LastContactSide() const { return typeCollider_; }
    // What ended the hero's last run, for reports: the crash's kind ("front",
    // "back", "backScene", "policeCatch") or "leftWorld", the obstacle's
    // collider (none after a fall from the world) and the frame.
    struct RunEnd {
        const char* cause = "";
        ObjectRef obstacle;
        long frame = -1;
    };
    const RunEnd& LastRunEnd() const { return runEnd_; }

private:
    void BindMethods();
    void ResolveParts();
    Rigidbody* Body() const;
    ClipPlayer* Clips() const;
    GameObject* ColliderObject() const;
    Vec3 ProbePoint() const;
    void Sound(const std::string& clip);
    CameraController* Camera() const;
    TerrainController* Track() const;

    // Lanes, rises and the per-frame steps.
    void MoveHero(bool moveLeft);
    void MoveSideways(bool moveLeft, bool checkMoreMove);
    void RunMoveHero();
    void SetDoneMoveLeftRight();
    void RunJumpHero();
    void SetFallJumpHero();
    void ReturnRunBasic();
    void LeaveGround();
    void PlayLaneClip(bool moveLeft);
    void PlayJumpClip();
    void PlayRollClip();
    void PlayRunClip();
    void CheckLeftWorld();
    bool PoweredFlight() const;
    bool BalloonDropping() const;

    // Power-ups.
    void PickUp(GameObject& item, ItemInformation& info);
    void CollectItem(GameObject& item, ItemInformation& info);
    void FollowGate(const GameObject& followPoint);
    void CountMissionToken();
    void CountChallengeToken();
    void AddModel(ObjectRef model, const std::string& name);
    void HideBoardForFlight();
    // Ends the jetpack, hoverbike, cable and rocket rides for a new flight.
    void EndOtherFlights();
    bool HeldAloft() const;
    void PlayBoardSparks(bool leftSide);
    void TakeBalloon(GameObject& item, ItemInformation& info);
    void StartBalloon(float pointXItems);
    void StartBonusRoad(float pointXItems);
    void GrantRewardBox();
    void BalloonContact(TypeCollider side, GameObject& other);
    void EndBalloonClip();
    // Each frame at the top of the bonus lift; true once the hero is let go.
    bool HoldAtBonusTop();
    void LeaveBonusRoad();
    void ShowHeroModels(bool show);
    void SetHeroShadow(bool show);

    // Contacts.
    ContactGeometry MeasureContact(const Collision& contact) const;
    void SideHit(TypeCollider side, GameObject& other);
    void EndWallRide(float timeMore);

    // The tutorial advances when the command of its current step runs.
    void GuideStep(int fromStep);

    bool partsResolved_ = false;
    ObjectRef myCollider_;
    ObjectRef pointCheckRay_;
    ObjectRef aniHero_;
    ObjectRef shadow_;

    TypeAniRun mesAniRunNow_ = TypeAniRun::runNormal;
    TypeAniRun typeAniRun_ = TypeAniRun::runNormal;
    int onlyShowMenu_ = 0;
    HeroCommand addMoreMove_ = HeroCommand::none;
    HeroPosture posture_;
    HeroLateral lateral_;
    HeroVertical vertical_;
    float originScaleY_ = 1.0f;
    float originPointY_ = 0.5f;
    Vec3 oldPointBefore_{0.0f};
    ObjectRef checkEnterExitCol_;
    bool overBonusRoad_ = false;
    ObjectRef myHotAirBalloon_;
    float speedFlying_ = 1.0f;
    float runTimeFlying_ = 0.0f;
    bool isFlying_ = false;
    bool mesFlyBalloon_ = false;
    // The bonus road's waits for the effect panel and the bonus scene are bounded.
    float bonusTopWait_ = 0.0f;
    int bonusEndPolls_ = 0;

    TypeCollider typeCollider_ = TypeCollider::front;
    std::vector<ObjectRef> listCollCheck_;
    ObjectRef contactNow_;  // the obstacle being answered, which a crash names
    RunEnd runEnd_;

    ObjectRef skisNow_;
    ObjectRef skisHide_;
    ObjectRef itemCamera_;
    std::string valueChallenge_;
    int indexChallenge_ = -1;
    float originScaleX_ = 1.0f;
};

}  // namespace lw
