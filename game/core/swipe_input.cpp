// Swipe thresholds, the swipe decision and the double-tap distance test.
#include "game/core/swipe_input.h"

#include <cmath>

#include "game/core/rounding.h"

namespace lw {
namespace {

// Turns press, hold and release positions into at most one swipe per press, plus a double-tap
// answer. InputButtonDown records the start point and arms the press, InputButtonStay measures the
// travel from there and disarms it once a swipe is reported, and InputButtonUp disarms it in any
// case.
const char* DirectionName(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::left: return "left";
        case SwipeDirection::right: return "right";
        case SwipeDirection::up: return "up";
        case SwipeDirection::down: return "down";
    }
    return "";
}

}  // namespace

void SwipeRecognizer::KeepOrigins() {
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
}

void SwipeRecognizer::UpdateValueSensitivity(int valueSensitivity) {
    // With origins of 50, a setting of 30 gives d = 2 and k = 4, so both thresholds become 54; a
    // setting of 70 gives 46.
    const double d = (50.0 - valueSensitivity) / 10.0;
    const int k = RoundToInt(d + d);
    // Adds to the kept origin, not to the current threshold, so repeated calls do not pile up.
    minSwipeDistX = originSwipeDistX + static_cast<float>(k);
    minSwipeDistY = originSwipeDistY + static_cast<float>(k);
}

bool SwipeRecognizer::InputButtonDown(Vec2 p, Vec2 size) {
    // On a viewport 960 pixels wide the reach is 20 pixels.
    const float reach = size.x / kReferenceWidth * kDoubleTapReference;
    const bool doubleTap = oldTap != kNoTap && glm::distance(oldTap, p) <= reach;
    // A completed pair is forgotten, so a third quick tap starts a new pair.
    oldTap = doubleTap ? kNoTap : p;
    startPos = p;
    firstSwipe = true;
    return doubleTap;
}

std::optional<SwipeCommand> SwipeRecognizer::InputButtonStay(Vec2 p, Vec2 size) {
    if (!firstSwipe) return std::nullopt;
    const float dx = std::abs(p.x - startPos.x);
    const float dy = std::abs(p.y - startPos.y);
    SwipeDirection direction;
    if (dx <= dy) {  // a tie is vertical
        if (dy <= minSwipeDistY * size.y / kReferenceHeight) return std::nullopt;
        direction = p.y > startPos.y ? SwipeDirection::up : SwipeDirection::down;
    } else {
        if (dx <= minSwipeDistX * size.x / kReferenceWidth) return std::nullopt;
        direction = p.x > startPos.x ? SwipeDirection::right : SwipeDirection::left;
    }
    // Reads oldSwipe before the next line fills it.
    const SwipeCommand command{direction, oldSwipe.empty()};
    oldSwipe = DirectionName(direction);
    firstSwipe = false;
    return command;
}

void SwipeRecognizer::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

}  // namespace lw
