// Touch-to-command recognition of the main page: swipes against thresholds
// scaled from the 480x800 reference screen, and the double tap by distance.
// Positions are in the game viewport's pixels, so letterboxing does not count.
#pragma once

#include <optional>
#include <string>

#include "engine/base/math.h"

namespace lw {

enum class SwipeDirection { left, right, up, down };

struct SwipeCommand {
    SwipeDirection direction = SwipeDirection::left;
    bool first = false;  // no swipe of this press came before
};

class SwipeRecognizer {
public:
    static constexpr float kReferenceWidth = 480.0f;
    static constexpr float kReferenceHeight = 800.0f;
    static constexpr float kDoubleTapReference = 10.0f;  // reference pixels
    static constexpr double kDoubleTapSeconds = 0.25;
    static inline const Vec2 kNoTap{-1000.0f, -1000.0f};

    // Call once when created, before UpdateValueSensitivity.
    void KeepOrigins();
    // The sensitivity setting moves both thresholds by round(2 * (50 - value) / 10).
    void UpdateValueSensitivity(int valueSensitivity);

    // A press at `p` on a viewport of `size` pixels; true when it completes a
    // double tap. The caller schedules ResetDoubleTap otherwise.
    bool InputButtonDown(Vec2 p, Vec2 size);
    std::optional<SwipeCommand> InputButtonStay(Vec2 p, Vec2 size);
    void InputButtonUp();
    void ResetDoubleTap() { oldTap = kNoTap; }
    bool PendingTap() const { return oldTap != kNoTap; }

    Vec2 startPos{0.0f};
    Vec2 oldTap = kNoTap;
    float minSwipeDistX = 50.0f;
    float minSwipeDistY = 50.0f;
    float originSwipeDistX = 50.0f;
    float originSwipeDistY = 50.0f;
    bool firstSwipe = false;
    std::string oldSwipe;
};

}  // namespace lw
