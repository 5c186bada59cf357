// The built-in player of --autoplay: it looks down the lanes for obstacles
// with the physics queries and swipes the way a player would, for soak runs,
// demos and benchmarks. It aims to keep going, not to play well, but it goes
// for the pickups it sees and rides its boards once the track is fast.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/runner/autoplay_path.h"

namespace lw {

class HeroController;

// Put it on the hero's object.
class AutoPlayer : public Behaviour {
public:
    // The track moves trackSpeedFactor × speedGame × speedAddMoreUse units per
    // second (its numEditSpeed); the player times its moves by it.
    float trackSpeedFactor = 20.0f;
    float lookAhead = 80.0f;
    // From this game speed on a board from the stock is mounted whenever none runs.
    float boardFromSpeed = 1.1f;

    void Update() override;

    // What one lane holds ahead of the hero, as distances in z at the track's
    // speed (a vehicle driving toward the hero counts as nearer).
    struct LaneView {
        float low;    // nearest obstacle at foot height
        float high;   // nearest obstacle above a rolling hero
        bool beside;  // something stands next to the hero now
    };
    LaneView Look(int lane, float feetY) const;

private:
    enum class Move { none, left, right, up, down, leftUp, rightUp, leftDown, rightDown };
    // Carries out `wanted` unless the look-ahead sees it hit something that
    // another move would miss, or later; with `none` only when a hit is near.
    // True when a move ran.
    bool Act(HeroController& hero, Move wanted);
    bool Allowed(const HeroController& hero, Move move) const;
    // The hero's state and rules as the look-ahead sees them, the same for every move tried.
    PathStart StartOf(const HeroController& hero) const;
    PathRules RulesOf(const HeroController& hero) const;
    static PathChoice ChoiceOf(const HeroController& hero, Move move);
    void GatherBoxes();
    // True when an obstacle ahead called for a move.
    bool Decide(HeroController& hero);
    // A lane change away from a wall close ahead of feet at `feetY`; true when one was made.
    bool DodgeWall(HeroController& hero, float feetY);
    // In a jump: a lane change away from what is ahead where the hero comes down.
    void DodgeInAir(HeroController& hero);
    // The height of what is under the hero: the bed, or a roof.
    float GroundBelow(const HeroController& hero) const;
    // The tutorial's next command, so that a first run completes it.
    void FollowGuide(HeroController& hero);
    int SaferLane(int lane, float danger, float feetY) const;
    // How far a lane is free to run in: up to its wall, or a barrier too near to meet.
    static float Clearance(const LaneView& view, float speed);
    // The lane of the nearest pickup ahead at the hero's height that is not a coin, or `lane`.
    int PickupLane(const HeroController& hero, int lane) const;
    // One step toward a pickup when the next lane is clear.
    bool GoForPickup(HeroController& hero, float speed);

    // The obstacles ahead this frame, kept between frames for their memory.
    std::vector<PathBox> boxes_;
    long boxesFrame_ = -1;
    long rollFrame_ = -1000;  // when the player last rolled
};

}  // namespace lw
