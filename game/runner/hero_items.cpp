// The hero's pickups: what a touched item does, stock items with their caps
// (each saved at once), the timed power-ups' start, the score multiplier,
// the gate view and the mission and challenge tokens.
#include <algorithm>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/run_lifecycle.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/panel_show_use_item.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"
#include "game/track/magnet_controller.h"

namespace lw {
namespace {

using M = Modules;

// Handed to the camera as its timeFollow; separate from the view time below, after which the
// camera is sent back.
constexpr float kGateFollowTime = 0.5f;
constexpr double kGateViewTime = 2.0;
// Used both as the effect's duration and as the delay before the multiplier text changes, so the
// new number appears as the effect ends.
constexpr double kPointEffectTime = 0.3;
constexpr double kChallengeShowTime = 2.0;

// Icons of the timer panels, by Modules.listIconItem index.
enum ItemIcon { kIconSneaker = 1, kIconMagnet = 2, kIconJetpack = 3, kIconXPoint = 4, kIconCable = 5 };

// The cap limits only what a pickup adds: a larger stock is kept.
int AddOneCapped(int stock, int cap) { return std::max(stock, std::min(stock + 1, cap)); }

// Null when there is no pool or it has no effects controller; pickups then work without an effect.
HighItemsController* PickupEffects() {
    GameObject* pool = M::poolOthers.Get();
    return pool ? pool->GetBehaviour<HighItemsController>() : nullptr;
}

void SetActive(const ObjectRef& ref, bool active) {
    if (GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void HeroController::OnTriggerEnter(const Collision& contact) {
    if (onlyShowMenu_ > 0 || M::statusGame != StatusGame::play) return;
    GameObject* item = contact.other.Get();
    auto* info = item ? item->GetBehaviour<ItemInformation>() : nullptr;
    if (!info) return;
    PickUp(*item, *info);
}

// Balloons, gates and tunnel markers leave through their own case, without the common effect,
// reset and hiding. Everything else passes through those steps and ends in RunFunctionItem, which
// applies the item.
void HeroController::PickUp(GameObject& item, ItemInformation& info) {
    const float x = item.Position().x;
    switch (info.typeItem) {
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            // Onto the item, but the hero's depth stays 0.
            Object().SetPosition(Vec3(item.Position().x, item.Position().y, 0.0f));
            break;
        case TypeItems::balloon:
            TakeBalloon(item, info);
            return;
        case TypeItems::challenge:
            // Kept in members because RunFunctionItem receives only the item's type;
            // CountChallengeToken reads them from here.
            valueChallenge_ = info.valueText;
            indexChallenge_ = info.indexText;
            break;
        case TypeItems::nextGate:
            if (const GameObject* point = info.pointFllow.Get()) {
                FollowGate(*point);
                return;
            }
            // A gate without a follow point leaves the camera alone, as RunFunctionItem has no
            // case for gates.
            RunFunctionItem(info.typeItem, x, false);
            return;
        case TypeItems::startTunner:
            // Sets the same lock as CheckCeintBlock, which may change it again at its next
            // half-second probe.
            if (lifecycle) lifecycle->SetAllowHoverbike(false);
            return;
        case TypeItems::endTunner:
            if (lifecycle) lifecycle->SetAllowHoverbike(true);
            return;
        default:
            break;
    }
    if (info.typeItem == TypeItems::coin) {
        // The magnet collects a coin it is drawing in itself.
        if (const auto* pull = item.GetBehaviour<MoveToMagnet>(); pull && pull->Enabled()) return;
        // A coin already taken shows nothing.
        const GameObject* model = item.Child(0);
        if (model && !model->ActiveSelf()) return;
        if (HighItemsController* effects = PickupEffects()) effects->PlayEffectEatCoins(item.Position());
    } else if (HighItemsController* effects = PickupEffects()) {
        effects->PlayEffectEatItems(item.Position());
    }
    info.ResetItem();
    // The trampoline and the bonus road's entrance stay visible after use; other items that get
    // here disappear.
    if (info.typeItem != TypeItems::trampoline && info.typeItem != TypeItems::roadBonus) item.SetActive(false);
    RunFunctionItem(info.typeItem, x, false);
}

void HeroController::FollowGate(const GameObject& followPoint) {
    // The gate stays in its pooled chunk: the camera looks at a marker left
    // where the follow point is now.
    GameObject* marker = itemCamera_.Get();
    // One marker is made at the first gate and moved for later ones, so gates do not pile up
    // objects in the world.
    if (!marker) {
        marker = &GetWorld().Create("ItemCamera");
        itemCamera_ = marker->Ref();
    }
    marker->SetPosition(followPoint.Position());
    marker->SetRotation(followPoint.Rotation());
    if (CameraController* camera = Camera()) {
        camera->SetObjectFollow(marker);
        camera->timeFollow = kGateFollowTime;
    }
    // Restarts the view time when a second gate follows closely. With gates at 0 and 1.5 seconds
    // the camera returns at 3.5; without the cancel the first timer would end the second view at
    // 2.0.
    CancelInvoke("SetBackObjectFollow");
    Invoke("SetBackObjectFollow", kGateViewTime);
}

// Applies one item, whether picked up or bought; useBuy matters only to the score booster. For the
// timed power-ups, the model is added only while the item's flag is still down, so the test must
// come before the flag is set. A repeat then shows the panel again without attaching a second
// model.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    switch (codeItem) {
        case TypeItems::coin:
            M::coinPlayer += 1;
            if (GameObject* text = M::textCoinPlay.Get(); text && lifecycle)
                lifecycle->Widgets().SetText(*text, std::to_string(M::coinPlayer));
            break;
        case TypeItems::key:
            M::totalKey += 1;
            M::SaveKey();
            break;
        case TypeItems::sneaker:
            if (!M::usePower) {
                AddModel(M::itemShoeLeft, "ShoeLeft");
                AddModel(M::itemShoeRight, "ShoeRight");
            }
            M::usePower = true;
            ShowItemPanel(TypeItems::sneaker, kIconSneaker);
            break;
        case TypeItems::magnet:
            if (!M::useMagnet) AddModel(M::itemMagnet, "Magnet");
            M::useMagnet = true;
            ShowItemPanel(TypeItems::magnet, kIconMagnet);
            SetAniAddMagnet();
            break;
        case TypeItems::jetpack:
            if (!M::useRocket) AddModel(M::itemRocket, "Rocket");
            SetLaneFollowItem(pointXItems);
            // 2 is the top value of UpdateFarEnemy, so a call of it still pending changes nothing.
            M::distanceEnemy = 2;
            // Raised before JumpHero, which gets no argument saying which ride has begun. The
            // trampoline and the hoverbike keep the same order.
            M::useRocket = true;
            ShowItemPanel(TypeItems::jetpack, kIconJetpack);
            CreateEffectItemFly(1.0f);
            SetAniAddRocket();
            JumpHero();
            break;
        case TypeItems::trampoline:
            SetLaneFollowItem(pointXItems);
            M::distanceEnemy = 2;
            // Unlike the other rides, the trampoline attaches no model and shows no timer panel.
            M::useJumper = true;
            CreateEffectItemFly(0.75f);
            SetAniAddJumper();
            JumpHero();
            break;
        case TypeItems::xpoint:
            if (!M::useXPoint) {
                // Doubles the multiplier and remembers how much was added: 3 stores 3 and becomes
                // 6. A second pickup while the effect lasts skips this, so 6 does not become 12.
                M::numberXpoint = M::xPointPlayer;
                M::xPointPlayer += M::numberXpoint;
                M::ShowPanelEffectAddPoint(M::numberXpoint, Vec3(0.0f), M::containEffectAddPoint.Get(),
                                           float(kPointEffectTime));
                Invoke("UpdateXPoint", kPointEffectTime);
            }
            M::useXPoint = true;
            ShowItemPanel(TypeItems::xpoint, kIconXPoint);
            break;
        case TypeItems::hoverboard:
            // With a cap of 5, a stock of 3 becomes 4, 5 stays 5, and 7 stays 7.
            M::totalSkis = AddOneCapped(M::totalSkis, M::maxHoverboard);
            M::SaveSkis();
            break;
        case TypeItems::scoreBooster:
            // A bought booster raises this run's multiplier at once; one found on the track goes
            // into the stock, up to its cap.
            if (useBuy) {
                M::xPointPlayer += 1;
                M::ShowPanelEffectAddPoint(1, Vec3(0.0f), M::containEffectAddPoint.Get(), float(kPointEffectTime));
                Invoke("UpdateXPoint", kPointEffectTime);
            } else {
                M::totalScoreBooster = AddOneCapped(M::totalScoreBooster, M::maxScorebooster);
                M::SaveScoreBooster();
            }
            break;
        case TypeItems::headStart:
            M::totalHeadStart = AddOneCapped(M::totalHeadStart, M::maxHeadstart);
            M::SaveHeadStart();
            break;
        case TypeItems::mysteryBox:
            M::totalMysteryBox += 1;
            break;
        case TypeItems::hoverbike:
            // The hoverbike is tracked by the cable's flag, model and icon.
            if (!M::useCable) AddModel(M::itemCable, "Cable");
            SetLaneFollowItem(pointXItems);
            M::distanceEnemy = 2;
            M::useCable = true;
            ShowItemPanel(TypeItems::hoverbike, kIconCable);
            CreateEffectItemFly(1.0f);
            SetAniAddCable();
            JumpHero();
            break;
        case TypeItems::missions:
            CountMissionToken();
            break;
        case TypeItems::challenge:
            CountChallengeToken();
            break;
        case TypeItems::balloon:
            StartBalloon(pointXItems);
            break;
        case TypeItems::roadBonus:
            StartBonusRoad(pointXItems);
            break;
        case TypeItems::boxBonus:
            GrantRewardBox();
            break;
        default:
            // Gates and tunnel markers do nothing more.
            break;
    }
}

// Reads the multiplier when the timer fires, not when it was set, so two changes close together
// both end up showing the latest value.
void HeroController::UpdateXPoint() {
    if (GameObject* text = M::textXPointPlay.Get(); text && lifecycle)
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        lifecycle->Widgets().SetText(*text, "x" + std::to_string(M::xPointPlayer));
#pragma GCC diagnostic pop
}

// Counts one token towards the held mission. With 3 required, the first two refresh and show the
// panel; the third closes the mission and pays the bonus.
void HeroController::CountMissionToken() {
    // Tokens laid before the player gave the mission up count for nothing.
    // A held mission pays once, and only with something to collect: a count
    // of 0 would pay at the first token.
    if (M::dataMissionsUse.empty() || M::totalItemMissions < 1) return;
    M::runItemMissions += 1;
    if (M::runItemMissions >= M::totalItemMissions) {
        M::newMissions = false;
        // The finished mission must be copied before the clear below, or an empty one would be
        // saved as the old mission. The clear in turn makes the test at the top reject further
        // tokens, so the bonus is not paid twice.
        M::dataMissionsOld = M::dataMissionsUse;
        M::SaveDataMissionsOld();
        M::dataMissionsUse.clear();
        M::SaveDataMissions();
        SetActive(M::panelMissions, false);
        M::BonusMissionsChallenge(M::indexBonusMissions, "", M::totalBonusMissions, Vec3(0.0f));
        return;
    }
    M::UpdateValueMissions();
    SetActive(M::panelMissions, true);
}

void HeroController::CountChallengeToken() {
    // Without a challenge or a required word there is nothing to compare with; an empty word would
    // count as complete at the first letter.
    if (M::dataChallengeUse.empty() || M::listTextRequire.empty()) return;
    // Letters count only in order.
    if (indexChallenge_ != static_cast<int>(M::listTextColect.size())) return;
    M::listTextColect.push_back(valueChallenge_);
    if (M::listTextColect.size() >= M::listTextRequire.size()) {
        M::newChallenge = false;
        // As with missions, the copy comes before the clear, and the cleared challenge stops later
        // letters at the first test.
        M::dataChallengeOld = M::dataChallengeUse;
        M::SaveDataChallengeOld();
        M::dataChallengeUse.clear();
        M::SaveDataChallenge();
        SetActive(M::panelChallenge, false);
        M::BonusMissionsChallenge(M::indexBonusChallenge, "", M::totalBonusChallenge, Vec3(0.0f));
        return;
    }
    M::UpdateValueChallenge();
    SetActive(M::panelChallenge, true);
    // The panel shows the new letter for two seconds. The finishing letter does not get here, as
    // its branch hides the panel and returns.
    Invoke("AudoHideChallenge", kChallengeShowTime);
}

void HeroController::AudoHideChallenge() { SetActive(M::panelChallenge, false); }

}  // namespace lw
