// The built-in player: two rays down each lane tell walls, low and high
// barriers apart and rays from above find what stands beside the hero;
// walls are dodged, low barriers jumped and high ones rolled under.
#include "game/runner/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"
#include "game/track/barrier.h"
#include "game/track/item_information.h"
#include "game/track/terrain_controller.h"
#include "game/track/terrain_information.h"

namespace lw {
namespace {

using M = Modules;

constexpr float kNone = std::numeric_limits<float>::infinity();
constexpr float kLowRay = 0.5f;   // above the feet: meets low barriers and trains
constexpr float kHighRay = 2.6f;  // meets high barriers and trains, clears a rolling hero
// Both rays meeting one face within this is a wall to go round.
constexpr float kSameFace = 1.5f;
// Seconds before contact to act; moving trains close faster than the track.
constexpr float kDodgeTime = 1.0f;
constexpr float kJumpTime = 0.35f;
constexpr float kRollTime = 0.35f;
// A barrier this far ahead in seconds leaves time to change lanes before meeting it.
constexpr float kMeetBarrierTime = 1.0f;
// A lane is better only if its nearest obstacle is this much further.
constexpr float kBetterBy = 5.0f;
// Getting up from a roll (a jump or a lane change does) with a bar overhead
// or this near is a crash.
constexpr float kStandUpTime = 0.3f;
// Passing through a lane on the way to the next takes this much of its free length.
constexpr float kPassBy = 8.0f;
// Depths beside the hero's body, probed from this high down to a step's height.
constexpr float kBesideDepths[] = {-1.5f, 0.5f, 2.5f, 4.5f};
constexpr float kBesideFrom = 30.0f;
constexpr float kStepHeight = 0.2f;
// Pickups nearer than this are left: there is no time to reach them.
constexpr float kPickupNear = 8.0f;
// A pickup counts as reachable when it floats this close to the hero's feet height.
constexpr float kPickupReach = 2.5f;

bool Flying() { return M::useRocket || M::useJumper || M::useCable; }

}  // namespace

AutoPlayer::LaneView AutoPlayer::Look(int lane, float feetY) const {
    LaneView view{kNone, kNone, false};
    const HeroController* hero = Object().GetBehaviour<HeroController>();
    if (!hero || !ScenePhysics::HasCurrent()) return view;
    ScenePhysics& physics = ScenePhysics::Current();
    const int barrierLayer = physics.Layers().IndexOf("QRZ-Barrier");
    if (barrierLayer < 0) return view;
    const std::uint32_t mask = 1u << barrierLayer;
    const float x = static_cast<float>(lane) * hero->moveLeftRight;
    // A vehicle driving toward the hero is as near as the time it takes to meet.
    const float trackSpeed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    auto cast = [&](float height) {
        const auto hit = physics.Raycast(Vec3(x, feetY + height, 0.0f), Vec3(0, 0, 1), lookAhead, mask);
        if (!hit) return kNone;
        const GameObject* root = hit->collider->Object().Parent();
        const auto* vehicle = root ? root->GetBehaviour<BarrierController>() : nullptr;
        const float own = vehicle ? -vehicle->speedMove * M::speedGame / float(Clock::kFixedStep) : 0.0f;
        return hit->distance * trackSpeed / (trackSpeed + std::max(own, 0.0f));
    };
    view.low = cast(kLowRay);
    view.high = cast(kHighRay);
    // Rays ignore a box they start in, so what stands beside the hero is
    // found from above; rays allocate nothing, unlike overlap queries.
    for (const float z : kBesideDepths) {
        const Vec3 above(x, feetY + kBesideFrom, z);
        const auto hit = physics.Raycast(above, Vec3(0, -1, 0), kBesideFrom - kStepHeight, mask);
        view.beside = view.beside || hit.has_value();
    }
    return view;
}

void AutoPlayer::Update() {
    if (M::statusGame != StatusGame::play) return;
    HeroController* hero = Object().GetBehaviour<HeroController>();
    if (!hero) return;
    if (hero->BackRunning() || hero->MoveRunning()) return;
    // In the air only a lane change helps: a long jump may come down before a wall.
    if (hero->IsFalling() || hero->RiseRunning()) {
        DodgeInAir(*hero);
        return;
    }
    if (Decide(*hero)) return;
    if (M::gameGuide == "YES") {
        FollowGuide(*hero);
        return;
    }
    if (M::totalSkis > 0 && !M::useSkis && !Flying() && M::speedGame >= boardFromSpeed) hero->UseSkis();
    GoForPickup(*hero, std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f));
}

int AutoPlayer::PickupLane(const HeroController& hero, int lane) const {
    const GameObject* camera = GetWorld().Find("MainCamera");
    const auto* track = camera ? camera->GetBehaviour<TerrainController>() : nullptr;
    if (!track) return lane;
    const float feet = hero.Object().Position().y;
    float nearest = lookAhead;
    int best = lane;
    for (const ObjectRef& chunkRef : track->listShowTerrain) {
        const GameObject* chunk = chunkRef.Get();
        const auto* info = chunk ? chunk->GetBehaviour<TerrainInformation>() : nullptr;
        if (!info) continue;
        for (const ObjectRef& ref : info->Displays()) {
            const GameObject* o = ref.Get();
            const auto* item = o && o->ActiveSelf() ? o->GetBehaviour<ItemInformation>() : nullptr;
            if (!item || !item->StartNow() || item->typeItem == TypeItems::coin) continue;
            const Vec3 at = o->Position();
            if (at.z < kPickupNear || at.z >= nearest || std::abs(at.y - feet) > kPickupReach) continue;
            nearest = at.z;
            best = std::clamp(int(std::lround(at.x / hero.moveLeftRight)), -1, 1);
        }
    }
    return best;
}

bool AutoPlayer::GoForPickup(HeroController& hero, float speed) {
    const int lane = hero.LaneOld();
    if (lane < -1 || lane > 1) return false;
    const int target = PickupLane(hero, lane);
    if (target == lane) return false;
    // Not while something ahead in this lane wants a jump or a roll soon.
    const LaneView here = Look(lane, hero.Object().Position().y);
    if (std::min(here.low, here.high) / speed < kDodgeTime) return false;
    const int next = target < lane ? lane - 1 : lane + 1;
    const LaneView view = Look(next, hero.Object().Position().y);
    if (view.beside) return false;
    // Into a wall only when it is far enough to dodge again; a barrier is
    // jumped or rolled under where it stands.
    const bool wall = view.low != kNone && view.high != kNone && std::abs(view.low - view.high) < kSameFace;
    const float nearest = std::min(view.low, view.high);
    if (nearest / speed < (wall ? 1.5f * kDodgeTime : 1.2f * kDodgeTime)) return false;
    if (next < lane) hero.MoveLeft(false);
    else hero.MoveRight(false);
    return true;
}

void AutoPlayer::FollowGuide(HeroController& hero) {
    switch (M::stepGuide) {
        case 0: hero.MoveLeft(false); break;
        case 1: hero.MoveRight(false); break;
        case 2: hero.MoveUp(false); break;
        case 3: hero.MoveDown(false); break;
        case 4: hero.UseSkis(); break;
        default: break;
    }
}

float AutoPlayer::Clearance(const LaneView& view, float speed) {
    const bool wall = view.low != kNone && view.high != kNone && std::abs(view.low - view.high) < kSameFace;
    const float nearest = std::min(view.low, view.high);
    // A barrier is jumped or rolled under once in the lane, if there is time.
    if (!wall && nearest / speed > kMeetBarrierTime) return kNone;
    return nearest;
}

int AutoPlayer::SaferLane(int lane, float danger, float feetY) const {
    const float speed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    int best = lane;
    float bestClear = danger;
    for (const int step : {-1, 1}) {
        const int next = lane + step;
        if (next < -1 || next > 1) continue;
        const LaneView view = Look(next, feetY);
        if (view.beside) continue;
        float clear = Clearance(view, speed);
        // A lane whose obstacle stands a little further leads on to the one beyond.
        const int beyond = next + step;
        if (beyond >= -1 && beyond <= 1 && clear > danger + kPassBy) {
            const LaneView far = Look(beyond, feetY);
            if (!far.beside) clear = std::max(clear, Clearance(far, speed));
        }
        if (clear > bestClear + kBetterBy) {
            best = next;
            bestClear = clear;
        }
    }
    return best;
}

float AutoPlayer::GroundBelow(const HeroController& hero) const {
    const Vec3 feet = hero.Object().Position();
    if (!ScenePhysics::HasCurrent()) return feet.y;
    ScenePhysics& physics = ScenePhysics::Current();
    const int barrier = physics.Layers().IndexOf("QRZ-Barrier");
    const int terrain = physics.Layers().IndexOf("QRZ-Terrain");
    if (barrier < 0 || terrain < 0) return feet.y;
    const auto hit = physics.Raycast(feet + Vec3(0.0f, 0.1f, 0.0f), Vec3(0, -1, 0), kBesideFrom,
                                     (1u << barrier) | (1u << terrain));
    return hit ? hit->point.y : 0.0f;
}

void AutoPlayer::DodgeInAir(HeroController& hero) {
    const float speed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    const int lane = hero.LaneOld();
    if (lane < -1 || lane > 1) return;
    // Coming down, a barrier can no longer be jumped or rolled under.
    const float ground = GroundBelow(hero);
    const LaneView view = Look(lane, ground);
    const float nearest = std::min(view.low, view.high);
    if (nearest / speed > kDodgeTime) return;
    const int target = SaferLane(lane, nearest, ground);
    if (target < lane) hero.MoveLeft(false);
    else if (target > lane) hero.MoveRight(false);
}

bool AutoPlayer::DodgeWall(HeroController& hero, float feetY) {
    const float speed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    const int lane = hero.LaneOld();
    if (lane < -1 || lane > 1) return false;
    const LaneView view = Look(lane, feetY);
    const bool wall = view.low != kNone && view.high != kNone && std::abs(view.low - view.high) < kSameFace;
    if (!wall || view.low / speed > kDodgeTime) return false;
    const int target = SaferLane(lane, view.low, feetY);
    if (target < lane) hero.MoveLeft(false);
    else if (target > lane) hero.MoveRight(false);
    return target != lane;
}

bool AutoPlayer::Decide(HeroController& hero) {
    const float speed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    const int lane = hero.LaneOld();
    if (lane < -1 || lane > 1) return false;
    const LaneView view = Look(lane, hero.Object().Position().y);
    // Under a bar a roll is held: a jump or a lane change would get the hero up into it.
    if (hero.IsDown() && (view.beside || view.high / speed < kStandUpTime)) return true;
    const bool wall = view.low != kNone && view.high != kNone && std::abs(view.low - view.high) < kSameFace;
    if (wall) {
        if (view.low / speed > kDodgeTime) return false;
        if (DodgeWall(hero, hero.Object().Position().y)) return true;
        if (view.low / speed < kJumpTime) hero.MoveUp(false);  // no way round: onto the roof
        return true;
    }
    // A sneaker jump comes down far ahead: go round a barrier where possible.
    if (M::usePower && view.low != kNone && view.low / speed < kDodgeTime) {
        const int target = SaferLane(lane, view.low, hero.Object().Position().y);
        if (target < lane) hero.MoveLeft(false);
        else if (target > lane) hero.MoveRight(false);
        if (target != lane) return true;
    }
    if (view.low != kNone && view.low / speed < kJumpTime) {
        hero.MoveUp(false);
        return true;
    }
    if (view.high != kNone && view.high / speed < kRollTime && !hero.IsDown()) {
        hero.MoveDown(false);
        return true;
    }
    return false;
}

}  // namespace lw
