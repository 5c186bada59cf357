// Swipe recognition: thresholds from the sensitivity setting, scaled to the
// viewport, direction rules and one swipe per press.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/swipe_input.h"

namespace lw {
namespace {

// One press with its drag and the single result expected from it; an empty expected value means
// that no swipe may be recognised.
struct Drag {
    std::string what;
    Vec2 viewport;
    int sensitivity;
    // Each offset is measured from the press and not from the point before, so -10, -20 up to -50
    // is a drag of 50 pixels in total, not 150.
    std::vector<Vec2> path;  // offsets from the press, one per frame
    std::optional<SwipeDirection> expected;
};

// Plays one drag on a new recognizer and returns its swipe, if there was one. The whole path is
// played even after a swipe, so that a second one in the same press is noticed.
std::optional<SwipeDirection> Recognise(const Drag& drag) {
    SwipeRecognizer swipes;
    // The origins are kept before the sensitivity is applied, because the sensitivity shifts the
    // thresholds from those origins.
    swipes.KeepOrigins();
    swipes.UpdateValueSensitivity(drag.sensitivity);
    const Vec2 start(200.0f, 300.0f);
    swipes.InputButtonDown(start, drag.viewport);
    std::optional<SwipeDirection> seen;
    for (const Vec2& offset : drag.path)
        if (auto command = swipes.InputButtonStay(start + offset, drag.viewport)) {
            // An earlier frame must not have given a swipe already. This fails the test but lets
            // the loop go on, and the later direction then replaces the earlier one.
            EXPECT_FALSE(seen) << drag.what << ": a second swipe in one press";
            seen = command->direction;
        }
    return seen;
}

TEST(SwipeRecognition, DragsGiveTheirCommandOrNone) {
    const Vec2 ref(480.0f, 800.0f);
    const Vec2 twice(960.0f, 1600.0f);
    // At the 480x800 reference the thresholds fit 50 + (50 - sensitivity) / 5: 60 gives 48, 100
    // gives 40 and 0 gives 60. The distance must be greater than the threshold, not equal to it.
    // At twice the size 48 becomes 96, so 90 pixels give nothing and 97 swipe. When both axes are
    // equal, as in -70, -70, the vertical one wins.
    const std::vector<Drag> drags = {
        {"default 60: threshold 48, just past", ref, 60, {{-49, 0}}, SwipeDirection::left},
        {"default 60: exactly the threshold is not enough", ref, 60, {{48, 0}}, std::nullopt},
        {"sensitivity 100: threshold 40", ref, 100, {{41, 0}}, SwipeDirection::right},
        {"sensitivity 100: 40 is not past it", ref, 100, {{40, 0}}, std::nullopt},
        {"sensitivity 0: threshold 60", ref, 0, {{0, 59}, {0, 61}}, SwipeDirection::up},
        {"sensitivity 0: 60 is not past it", ref, 0, {{0, -60}}, std::nullopt},
        {"up is toward the top (y grows)", ref, 60, {{0, 80}}, SwipeDirection::up},
        {"down", ref, 60, {{0, -80}}, SwipeDirection::down},
        {"a diagonal tie counts as vertical", ref, 60, {{-70, -70}}, SwipeDirection::down},
        {"mostly horizontal", ref, 60, {{70, 69}}, SwipeDirection::right},
        {"a slow drag over many frames still swipes", ref, 60, {{-10, 0}, {-20, 0}, {-30, 0}, {-40, 0}, {-50, 0}},
         SwipeDirection::left},
        {"a twice-as-large viewport doubles the pixels needed", twice, 60, {{-90, 0}}, std::nullopt},
        {"and past the doubled threshold it swipes", twice, 60, {{-97, 0}}, SwipeDirection::left},
        {"vertical threshold follows the height", twice, 60, {{0, 97}}, SwipeDirection::up},
        {"held after a swipe, then back the other way: no second swipe", ref, 60,
         {{60, 0}, {60, 0}, {60, 0}, {-80, 0}}, SwipeDirection::right},
    };
    for (const Drag& drag : drags) EXPECT_EQ(Recognise(drag), drag.expected) << drag.what;
}

// One recognizer is used for two presses, with its built-in thresholds. The first drag goes 100
// pixels right, and the further moves to 300 and 400 give nothing, first because the press has had
// its swipe and then because the finger is up. A new press takes a new start point: from y 400 to
// 300 is 100 pixels down.
TEST(SwipeRecognition, FirstMarksTheFirstSwipeOfAPressAndLiftingRearms) {
    SwipeRecognizer swipes;
    const Vec2 size(480.0f, 800.0f);
    swipes.InputButtonDown({100, 100}, size);
    const auto first = swipes.InputButtonStay({200, 100}, size);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->first);
    EXPECT_FALSE(swipes.InputButtonStay({300, 100}, size)) << "one swipe per press";
    swipes.InputButtonUp();
    EXPECT_FALSE(swipes.InputButtonStay({400, 100}, size)) << "a lifted finger does not swipe";
    swipes.InputButtonDown({100, 400}, size);
    const auto next = swipes.InputButtonStay({100, 300}, size);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->direction, SwipeDirection::down);
    // The mark is set again for the second press, so it counts within a press and not over the
    // life of the recognizer.
    EXPECT_TRUE(next->first);
}

// The values are applied one after another to the same recognizer, which shows that the shifts do
// not add up: after 60 has given 68, 100 must give 70 - 10 = 60 and not 58. The two axes start
// from different origins but move by the same amount, and 50 brings both back to their origins.
TEST(SwipeRecognition, SensitivityMovesBothThresholdsFromTheOrigins) {
    SwipeRecognizer swipes;
    swipes.minSwipeDistX = 70.0f;  // a scene's own thresholds
    swipes.minSwipeDistY = 30.0f;
    // The call must follow the two assignments, since the values held at this moment are the ones
    // later shifts count from.
    swipes.KeepOrigins();
    for (const auto& [value, dx] : std::vector<std::pair<int, float>>{{60, -2}, {100, -10}, {0, 10}, {50, 0}}) {
        swipes.UpdateValueSensitivity(value);
        EXPECT_FLOAT_EQ(swipes.minSwipeDistX, 70.0f + dx) << "sensitivity " << value;
        EXPECT_FLOAT_EQ(swipes.minSwipeDistY, 30.0f + dx) << "sensitivity " << value;
    }
}

}  // namespace
}  // namespace lw
