// The built-in player: two rays down each lane tell walls, low and high
// barriers apart and rays from above find what stands beside the hero;
// walls are dodged, low barriers jumped and high ones rolled under.
#include "game/runner/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"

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
// A lane is better only if its nearest obstacle is this much further.
constexpr float kBetterBy = 5.0f;
// Depths beside the hero's body, probed from this high down to a step's height.
constexpr float kBesideDepths[] = {-1.5f, 0.5f, 2.5f, 4.5f};
constexpr float kBesideFrom = 30.0f;
constexpr float kStepHeight = 0.2f;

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
    auto cast = [&](float height) {
        const auto hit = physics.Raycast(Vec3(x, feetY + height, 0.0f), Vec3(0, 0, 1), lookAhead, mask);
        return hit ? hit->distance : kNone;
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
    if (hero->BackRunning() || hero->MoveRunning() || hero->IsFalling() || hero->RiseRunning()) return;
    if (!Decide(*hero) && M::gameGuide == "YES") FollowGuide(*hero);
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

int AutoPlayer::SaferLane(const HeroController& hero, int lane, float danger) const {
    const float feet = hero.Object().Position().y;
    int best = lane;
    float bestClear = danger;
    for (const int next : {lane - 1, lane + 1}) {
        if (next < -1 || next > 1) continue;
        const LaneView view = Look(next, feet);
        if (view.beside) continue;
        const float nearest = std::min(view.low, view.high);
        if (nearest > bestClear + kBetterBy) {
            best = next;
            bestClear = nearest;
        }
    }
    return best;
}

bool AutoPlayer::Decide(HeroController& hero) {
    const float speed = std::max(trackSpeedFactor * M::speedGame * M::speedAddMoreUse, 1.0f);
    const int lane = hero.LaneOld();
    if (lane < -1 || lane > 1) return false;
    const LaneView view = Look(lane, hero.Object().Position().y);
    const bool wall = view.low != kNone && view.high != kNone && std::abs(view.low - view.high) < kSameFace;
    if (wall) {
        if (view.low / speed > kDodgeTime) return false;
        const int target = SaferLane(hero, lane, view.low);
        if (target < lane) hero.MoveLeft(false);
        else if (target > lane) hero.MoveRight(false);
        else if (view.low / speed < kJumpTime) hero.MoveUp(false);  // no way round: onto the roof
        return true;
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
