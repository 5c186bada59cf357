// Interface bodies pushed by a force and settling in a vertical stack, as
// the run-start buttons dropping into a freed place.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/body2d.h"

namespace lw {
namespace {

constexpr float kDt = 0.02f;
const glm::vec2 kNoGravity{0.0f};

// The position is the centre of the box: a button 100 high rests on the floor at y = 50 and on
// another button at y = 150. Its gravity scale of zero leaves it to forces and its starting
// velocity.
Body2D Button(float x, float y) {
    Body2D body;
    body.position = {x, y};
    body.size = {100, 100};
    body.gravityScale = 0.0f;
    return body;
}

// The floor lies at y = 0 for all tests. The vector is a copy, but its pointers lead to the
// caller's bodies, which are changed in place.
void Steps(std::vector<Body2D*> bodies, int count, const glm::vec2& gravity = kNoGravity) {
    for (int i = 0; i < count; ++i) StepStack2D(bodies, 0.0f, gravity, kDt);
}

TEST(Body2D, PushedButtonDropsIntoTheFreedPlaceAndStops) {
    Body2D upper = Button(0, 170);  // was resting on a button now removed
    upper.AddForce({1, -7000});
    Steps({&upper}, 200);
    EXPECT_FLOAT_EQ(upper.position.y, 50.0f) << "the button rests on the floor";
    EXPECT_EQ(upper.velocity.y, 0.0f);
}

TEST(Body2D, ForceActsForOneStepOnly) {
    Body2D body = Button(0, 500);
    body.mass = 2.0f;
    body.AddForce({100, 0});
    Steps({&body}, 1);
    EXPECT_FLOAT_EQ(body.velocity.x, 1.0f) << "100 / 2 x 0.02";
    Steps({&body}, 10);
    EXPECT_FLOAT_EQ(body.velocity.x, 1.0f);
}

TEST(Body2D, DragAndGravityScale) {
    Body2D dragged = Button(0, 500);
    dragged.velocity = {10, 0};
    dragged.linearDrag = 5.0f;
    Body2D falling = Button(500, 500);
    falling.gravityScale = 2.0f;
    Steps({&dragged, &falling}, 1, {0, -10});
    // Drag divides the speed by 1 + 5 x 0.02 = 1.1 and does not subtract from it, so a large drag
    // cannot turn the motion round.
    EXPECT_FLOAT_EQ(dragged.velocity.x, 10.0f / 1.1f);
    // -10 x 2 x 0.02 = -0.4.
    EXPECT_FLOAT_EQ(falling.velocity.y, -0.4f);
}

TEST(Body2D, BoxesStackOnlyWhenTheyOverlapHorizontally) {
    Body2D bottom = Button(0, 50);
    Body2D onTop = Button(30, 400);
    Body2D beside = Button(200, 400);
    for (Body2D* body : {&onTop, &beside}) body->velocity = {0, -1000};
    // The bodies are passed with the lowest last, so the result must not depend on the caller's
    // order. At 20 units a step, fifty steps are ample for the fall.
    Steps({&beside, &onTop, &bottom}, 50);
    EXPECT_FLOAT_EQ(bottom.position.y, 50.0f);
    EXPECT_FLOAT_EQ(onTop.position.y, 150.0f) << "rests on the bottom box";
    EXPECT_FLOAT_EQ(beside.position.y, 50.0f) << "falls past to the floor";
}

TEST(Body2D, FastBoxCannotPassThroughTheOneBelow) {
    Body2D bottom = Button(0, 50);
    Body2D fast = Button(0, 160);
    // One step would cover 400 units, four times the height of a box, while the gap is only 10.
    fast.velocity = {0, -20000};
    Steps({&bottom, &fast}, 1);
    EXPECT_FLOAT_EQ(fast.position.y, 150.0f);
    EXPECT_FLOAT_EQ(bottom.position.y, 50.0f);
}

}  // namespace
}  // namespace lw
