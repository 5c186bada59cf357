// The built-in player of --autoplay: it looks down the lanes for obstacles
// with the physics queries and swipes the way a player would, for soak runs,
// demos and benchmarks. It aims to keep going, not to play well.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class HeroController;

// Put it on the hero's object.
class AutoPlayer : public Behaviour {
public:
    // The track moves trackSpeedFactor × speedGame × speedAddMoreUse units per
    // second (its numEditSpeed); the player times its moves by it.
    float trackSpeedFactor = 20.0f;
    float lookAhead = 80.0f;

    void Update() override;

    // What one lane holds ahead of the hero, as distances in z.
    struct LaneView {
        float low;    // nearest obstacle at foot height
        float high;   // nearest obstacle above a rolling hero
        bool beside;  // something stands next to the hero now
    };
    LaneView Look(int lane, float feetY) const;

private:
    // True when an obstacle ahead called for a move.
    bool Decide(HeroController& hero);
    // The tutorial's next command, so that a first run completes it.
    void FollowGuide(HeroController& hero);
    int SaferLane(const HeroController& hero, int lane, float danger) const;
};

}  // namespace lw
