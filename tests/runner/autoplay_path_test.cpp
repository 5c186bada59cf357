// The built-in player's look-ahead on small hand-made stretches: which
// choices of move meet an obstacle within the horizon and which get past.
#include "game/runner/autoplay_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace lw::test {
namespace {

// Builds boxes and starting states by lane, asks TimeToHit when a chosen move first meets a box,
// and compares the answer with this horizon in seconds. Lane centres lie 5 units apart. At the
// track speed of 20 used in both tests, the horizon reaches 30 units ahead.
constexpr float kHorizon = 1.5f;

// Lane -1 is centred on x = -5, so its box spans -6.8 to -3.2 and leaves the neighbouring lanes
// free.
PathBox Box(float lane, float fromZ, float toZ, float bottom, float top, bool ramp = false) {
    return {Vec3(lane * 5.0f - 1.8f, bottom, fromZ), Vec3(lane * 5.0f + 1.8f, top, toZ), 0.0f, ramp};
}

PathBox Low(float lane, float z) { return Box(lane, z, z + 0.4f, 0.0f, 1.5f); }
// Starts 2.2 above the ground, which leaves the gap a roll goes through.
PathBox High(float lane, float z) { return Box(lane, z, z + 0.4f, 2.2f, 3.6f); }
PathBox Train(float lane, float fromZ, float toZ) { return Box(lane, fromZ, toZ, 0.0f, 4.5f); }

PathStart Running(float lane, float y = 0.0f) {
    PathStart s;
    s.x = lane * 5.0f;
    s.y = y;
    return s;
}

// A negative vy is downward. From 5.0 at -10, a face 6 units off is reached in 0.3 s, some 3 units
// lower and so well below the 4.5 roof.
PathStart Falling(float lane, float y, float vy) {
    PathStart s = Running(lane, y);
    s.air = PathStart::Air::falling;
    s.vy = vy;
    return s;
}

struct Case {
    const char* what;
    std::vector<PathBox> boxes;
    PathStart start;
    PathChoice choice;
    bool getsPast;
};

TEST(AutoPlayPath, TellsWhichMovesGetPast) {
    PathRules rules;
    rules.trackSpeed = 20.0f;
    // Distances are chosen by time: a barrier at 10 is half a second away, and one at 28 is 1.4 s
    // away, after the jump has landed but still within the horizon.
    const Case cases[] = {
        {"running on into a low barrier", {Low(0, 10.0f)}, Running(0), {0.0f, false, false}, false},
        {"a jump half a second before a low barrier", {Low(0, 10.0f)}, Running(0), {0.0f, true, false}, true},
        {"a jump too early comes down before the barrier", {Low(0, 28.0f)}, Running(0), {0.0f, true, false}, false},
        {"running on under a high bar", {High(0, 8.0f)}, Running(0), {0.0f, false, false}, false},
        {"a roll under a high bar", {High(0, 8.0f)}, Running(0), {0.0f, false, true}, true},
        {"a lane change into a train's face", {Train(-1, 4.0f, 40.0f)}, Running(0), {-5.0f, false, false}, false},
        {"a lane change away from a train ahead", {Train(0, 12.0f, 60.0f), Train(1, 0.0f, 60.0f)}, Running(0),
         {-5.0f, false, false}, true},
        {"a ramp run up onto the train it leads to",
         {Box(0, 4.0f, 14.0f, -0.2f, 4.6f, true), Train(0, 14.0f, 50.0f)}, Running(0), {0.0f, false, false}, true},
        {"a fall from high onto a train roof", {Train(0, -10.0f, 60.0f)}, Falling(0, 12.0f, -10.0f),
         {0.0f, false, false}, true},
        {"a fall too low to clear a train's face", {Train(0, 6.0f, 60.0f)}, Falling(0, 5.0f, -10.0f),
         {0.0f, false, false}, false},
        {"a fall turned into the lane of a train's face", {Train(-1, 8.0f, 60.0f)}, Falling(0, 5.0f, -10.0f),
         {-5.0f, false, false}, false},
        {"a roll in the air dives under a high bar", {High(0, 12.0f)}, Falling(0, 3.0f, 0.0f),
         {0.0f, false, true}, true},
    };
    for (const Case& c : cases) {
        const float hit = TimeToHit(c.boxes, c.start, c.choice, rules, kHorizon);
        // A path without a hit gives at least the horizon, so that counts as getting past.
        EXPECT_EQ(hit >= kHorizon, c.getsPast) << c.what << ": first hit after " << hit << " s";
    }
}

TEST(AutoPlayPath, AnOncomingTrainIsMetSooner) {
    PathRules rules;
    rules.trackSpeed = 20.0f;
    PathBox standing = Train(0, 20.0f, 60.0f);
    PathBox oncoming = standing;
    oncoming.closing = 20.0f;
    const PathBox one[] = {standing};
    const PathBox other[] = {oncoming};
    const float still = TimeToHit(one, Running(0), {}, rules, kHorizon);
    const float moving = TimeToHit(other, Running(0), {}, rules, kHorizon);
    // The hit comes about one unit before the face, hence 19 and not 20. The closing speed adds to
    // the track's, 20 + 20 = 40, which halves the time from 0.95 s to 0.475 s.
    EXPECT_NEAR(still, 19.0f / 20.0f, 0.03f);
    EXPECT_NEAR(moving, 19.0f / 40.0f, 0.03f);
}

}  // namespace
}  // namespace lw::test
