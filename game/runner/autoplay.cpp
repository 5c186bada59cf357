// The built-in player: two rays down each lane tell walls, low and high
// barriers apart and rays from above find what stands beside the hero;
// walls are dodged, low barriers jumped and high ones rolled under. Every
// move it makes, and running on, is checked first against the look-ahead of
// autoplay_path.h, which may pick another move that meets nothing or later.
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
constexpr float kRollBarTime = 0.35f;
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

// How far the look-ahead follows a path, and how near a hit must be before
// the player acts on its own rather than waiting for its usual moment;
// falling, the ways out narrow each frame, so it acts sooner.
constexpr float kHorizon = 1.5f;
constexpr float kRescueTime = 0.3f;
constexpr float kRescueFallingTime = 0.7f;
// A move is better only if it meets its first obstacle this much later.
constexpr float kLaterBy = 0.05f;
constexpr float kRollTime = 0.7f;
constexpr std::size_t kBoxesKept = 256;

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
    // In the air a lane change or a dive helps: a long jump may come down before a wall.
    if (hero->IsFalling() || hero->RiseRunning()) {
        DodgeInAir(*hero);
        if (!hero->MoveRunning()) Act(*hero, Move::none);
        return;
    }
    if (Decide(*hero)) return;
    if (M::gameGuide != "YES" && Act(*hero, Move::none)) return;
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
    if (next < lane) Act(hero, Move::left);
    else Act(hero, Move::right);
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
    if (target < lane) Act(hero, Move::left);
    else if (target > lane) Act(hero, Move::right);
}

bool AutoPlayer::DodgeWall(HeroController& hero, float feetY) {
    const float speed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    const int lane = hero.LaneOld();
    if (lane < -1 || lane > 1) return false;
    const LaneView view = Look(lane, feetY);
    const bool wall = view.low != kNone && view.high != kNone && std::abs(view.low - view.high) < kSameFace;
    if (!wall || view.low / speed > kDodgeTime) return false;
    const int target = SaferLane(lane, view.low, feetY);
    if (target < lane) Act(hero, Move::left);
    else if (target > lane) Act(hero, Move::right);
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
        if (view.low / speed < kJumpTime) Act(hero, Move::up);  // no way round: onto the roof
        return true;
    }
    // A sneaker jump comes down far ahead: go round a barrier where possible.
    if (M::usePower && view.low != kNone && view.low / speed < kDodgeTime) {
        const int target = SaferLane(lane, view.low, hero.Object().Position().y);
        if (target < lane) Act(hero, Move::left);
        else if (target > lane) Act(hero, Move::right);
        if (target != lane) return true;
    }
    if (view.low != kNone && view.low / speed < kJumpTime) {
        Act(hero, Move::up);
        return true;
    }
    if (view.high != kNone && view.high / speed < kRollBarTime && !hero.IsDown()) {
        Act(hero, Move::down);
        return true;
    }
    return false;
}

void AutoPlayer::GatherBoxes() {
    const long frame = GetWorld().GetClock().FrameCount();
    if (frame == boxesFrame_) return;
    boxesFrame_ = frame;
    boxes_.clear();
    if (boxes_.capacity() < kBoxesKept) boxes_.reserve(kBoxesKept);
    const GameObject* camera = GetWorld().Find("MainCamera");
    const auto* track = camera ? camera->GetBehaviour<TerrainController>() : nullptr;
    if (!track) return;
    // As far as an oncoming train at twice the track's top speed comes within the horizon.
    const float reach = lookAhead + kHorizon * 2.0f * trackSpeedFactor;
    auto add = [&](const ObjectRef& ref) {
        const GameObject* root = ref.Get();
        const auto* barrier = root && root->ActiveInHierarchy() ? root->GetBehaviour<BarrierController>() : nullptr;
        if (!barrier) return;
        for (const ObjectRef& childRef : root->Children()) {
            const GameObject* child = childRef.Get();
            const auto* box = child ? child->GetBehaviour<BoxCollider>() : nullptr;
            if (!box || box->IsTrigger() || !box->IsActiveAndEnabled()) continue;
            // The axis-aligned bounds, so a tilted ramp slab counts by what it covers.
            const Vec3 centre = box->WorldCentre();
            const glm::mat3 turn = glm::mat3_cast(child->Rotation());
            const Vec3 local = box->WorldHalfExtents();
            Vec3 half(0.0f);
            for (int axis = 0; axis < 3; ++axis) half += glm::abs(turn[axis]) * local[axis];
            if (centre.z + half.z < -2.0f || centre.z - half.z > reach) continue;
            const auto* info = child->GetBehaviour<BarrierInformation>();
            const float closing = std::max(-barrier->speedMove * M::speedGame / float(Clock::kFixedStep), 0.0f);
            const bool ramp = info && info->typeBarrier == TypeBarrier::neverFall;
            boxes_.push_back({centre - half, centre + half, closing, ramp});
        }
    };
    for (const ObjectRef& chunkRef : track->listShowTerrain) {
        const GameObject* chunk = chunkRef.Get();
        const auto* info = chunk ? chunk->GetBehaviour<TerrainInformation>() : nullptr;
        if (!info) continue;
        for (const ObjectRef& ref : info->Displays()) add(ref);
        for (const ObjectRef& ref : info->Insteads()) add(ref);
    }
}

bool AutoPlayer::Allowed(const HeroController& hero, Move move) const {
    const int lane = hero.LaneOld();
    const bool up = hero.OnGround() && !hero.IsFalling();
    switch (move) {
        case Move::none: return true;
        case Move::left: return lane > -1;
        case Move::right: return lane < 1;
        case Move::up: return up;
        case Move::down: return !hero.IsDown();
        case Move::leftUp: return lane > -1 && up;
        case Move::rightUp: return lane < 1 && up;
        case Move::leftDown: return lane > -1;
        case Move::rightDown: return lane < 1;
    }
    return false;
}

PathStart AutoPlayer::StartOf(const HeroController& hero) const {
    const HeroVertical& v = hero.Vertical();
    const Vec3 at = hero.Object().Position();
    const Rigidbody* body = hero.Object().GetBehaviour<Rigidbody>();
    PathStart start;
    start.x = at.x;
    start.y = at.y;
    start.vy = body ? body->Velocity().y : 0.0f;
    const float hover = hero.timeFallNormal - v.countTimeFallNormal +
                        (M::usePower ? std::max(hero.timeFallPower - v.countTimeFallPower, 0.0f) : 0.0f);
    if (hero.RiseRunning()) {
        start.air = at.y < v.maxHeightJump ? PathStart::Air::rising : PathStart::Air::hovering;
        start.riseSpeed = v.speedJump;
        start.riseSlow = v.timeBeginJump;
        start.riseTop = v.maxHeightJump;
        start.hoverLeft = std::max(hover, 0.0f);
    } else if (hero.IsFalling() || start.vy < -0.5f) {
        start.air = PathStart::Air::falling;
    }
    const float frames = float(GetWorld().GetClock().FrameCount() - rollFrame_);
    start.rolling = hero.IsDown();
    start.rollLeft = std::max(kRollTime - frames / 60.0f, 0.1f);
    return start;
}

PathRules AutoPlayer::RulesOf(const HeroController& hero) const {
    PathRules rules;
    rules.trackSpeed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    rules.laneSpeed = hero.numSpeedAct * hero.speedMoveLeftRight;
    rules.jumpHeight = M::usePower ? hero.jumpPowerHeight : hero.jumpNormalHeight;
    rules.jumpSpeed = hero.numSpeedAct * (M::usePower ? hero.speedJumpPower : hero.speedJumpNormal);
    rules.hoverTime = hero.timeFallNormal + (M::usePower ? hero.timeFallPower : 0.0f);
    rules.dropSpeed = 7.0f * M::speedGame * hero.numSpeedAct;
    rules.rollDrop = 20.0f * M::speedGame * hero.numSpeedAct;
    rules.rollTime = kRollTime;
    return rules;
}

PathChoice AutoPlayer::ChoiceOf(const HeroController& hero, Move move) {
    PathChoice choice;
    const int lane = hero.LaneOld();
    int target = lane;
    if (move == Move::left || move == Move::leftUp || move == Move::leftDown) target = lane - 1;
    if (move == Move::right || move == Move::rightUp || move == Move::rightDown) target = lane + 1;
    choice.targetX = float(target) * hero.moveLeftRight;
    choice.jump = move == Move::up || move == Move::leftUp || move == Move::rightUp;
    choice.roll = move == Move::down || move == Move::leftDown || move == Move::rightDown;
    return choice;
}

bool AutoPlayer::Act(HeroController& hero, Move wanted) {
    Move best = wanted;
    if (!Flying()) {
        GatherBoxes();
        const PathStart start = StartOf(hero);
        const PathRules rules = RulesOf(hero);
        const auto timeToHit = [&](Move m) { return TimeToHit(boxes_, start, ChoiceOf(hero, m), rules, kHorizon); };
        float bestTime = timeToHit(wanted);
        const float rescue = hero.IsFalling() ? kRescueFallingTime : kRescueTime;
        if (bestTime < kHorizon && (wanted != Move::none || bestTime < rescue)) {
            for (const Move m : {Move::none, Move::up, Move::down, Move::left, Move::right, Move::leftUp,
                                 Move::rightUp, Move::leftDown, Move::rightDown}) {
                if (m == wanted || !Allowed(hero, m)) continue;
                const float t = timeToHit(m);
                if (t > bestTime + kLaterBy) {
                    best = m;
                    bestTime = t;
                }
            }
        }
    }
    const bool left = best == Move::left || best == Move::leftUp || best == Move::leftDown;
    const bool right = best == Move::right || best == Move::rightUp || best == Move::rightDown;
    if (left) hero.MoveLeft(false);
    if (right) hero.MoveRight(false);
    if (best == Move::up || best == Move::leftUp || best == Move::rightUp) hero.MoveUp(false);
    if (best == Move::down || best == Move::leftDown || best == Move::rightDown) {
        hero.MoveDown(false);
        rollFrame_ = GetWorld().GetClock().FrameCount();
    }
    return best != Move::none;
}

}  // namespace lw
