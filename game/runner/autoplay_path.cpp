// The look-ahead steps at the game's fixed frame: the rise is a per-frame
// rule (see HeroVertical::RiseFrame) and falls follow gravity.
#include "game/runner/autoplay_path.h"

#include <algorithm>
#include <cmath>

namespace lw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGravity = 9.81f;
// The rise slows by this divisor step per frame down to the slowest.
constexpr float kRiseSlowPerFrame = 0.01f;
constexpr float kRiseSlowest = 1.5f;
// The hero's collider: half its width and depth, its standing and rolling height.
constexpr float kHalfWidth = 0.4f;
constexpr float kHalfDepth = 1.0f;
constexpr float kStandHeight = 2.6f;
constexpr float kRollHeight = 1.3f;
// Feet this close below a top on first touch land on it (the contact rule
// counts the lowest tenth of the body as its bottom).
constexpr float kLandBelow = 0.45f;
// Feet this far above the ground have left it.
constexpr float kOffEdge = 0.05f;

struct Hero {
    PathStart s;
    float targetX;
};

void StepVertical(Hero& h, const PathRules& rules) {
    PathStart& s = h.s;
    switch (s.air) {
        case PathStart::Air::rising:
            s.riseSlow = std::min(s.riseSlow + kRiseSlowPerFrame, kRiseSlowest);
            s.y += s.riseSpeed / s.riseSlow * kFrame;
            if (s.y >= s.riseTop) {
                s.y = s.riseTop;
                s.air = PathStart::Air::hovering;
            }
            break;
        case PathStart::Air::hovering:
            s.hoverLeft -= kFrame;
            if (s.hoverLeft <= 0.0f) {
                s.air = PathStart::Air::falling;
                s.vy = -rules.dropSpeed;
            }
            break;
        case PathStart::Air::falling:
            s.vy -= kGravity * kFrame;
            s.y += s.vy * kFrame;
            break;
        case PathStart::Air::ground: break;
    }
}

}  // namespace

float TimeToHit(std::span<const PathBox> boxes, const PathStart& start, const PathChoice& choice,
                const PathRules& rules, float horizon) {
    Hero h{start, choice.targetX};
    PathStart& s = h.s;
    const bool changing = std::abs(choice.targetX - s.x) > 0.01f;
    // A jump or a lane change gets the hero up from a roll.
    if (changing || choice.jump) s.rolling = false;
    if (choice.jump && s.air == PathStart::Air::ground) {
        s.air = PathStart::Air::rising;
        s.riseSpeed = rules.jumpSpeed;
        s.riseSlow = 1.0f;
        s.riseTop = s.y + rules.jumpHeight;
        s.hoverLeft = rules.hoverTime;
    }
    if (choice.roll) {
        s.rolling = true;
        s.rollLeft = rules.rollTime;
        if (s.air != PathStart::Air::ground) {
            s.air = PathStart::Air::falling;
            s.vy = -rules.rollDrop;
        }
    }
    for (float t = kFrame; t <= horizon; t += kFrame) {
        const float step = rules.laneSpeed * kFrame;
        const float startX = s.x;
        s.x = std::abs(h.targetX - s.x) <= step ? h.targetX : s.x + std::copysign(step, h.targetX - s.x);
        StepVertical(h, rules);
        if (s.rolling && (s.rollLeft -= kFrame) <= 0.0f) s.rolling = false;
        const float height = s.rolling ? kRollHeight : kStandHeight;
        float support = 0.0f;
        for (const PathBox& b : boxes) {
            const float shift = (rules.trackSpeed + b.closing) * t;
            const float lowZ = b.low.z - shift;
            const float highZ = b.high.z - shift;
            if (highZ < -kHalfDepth || lowZ > kHalfDepth) continue;
            if (s.x + kHalfWidth < b.low.x || s.x - kHalfWidth > b.high.x) continue;
            float top = b.high.y;
            // A ramp lifts the hero by the front of its body.
            if (b.ramp)
                top = b.low.y + (b.high.y - b.low.y) * std::clamp((kHalfDepth - lowZ) / (highZ - lowZ), 0.0f, 1.0f);
            if (s.y >= top - kLandBelow) {
                support = std::max(support, top);
                continue;
            }
            if (s.y + height <= b.low.y) continue;
            // Run up from the ramp's own lane; met from beside, it is a side hit.
            const bool inRampLane = startX - kHalfWidth >= b.low.x && startX + kHalfWidth <= b.high.x;
            if (b.ramp && inRampLane) {
                support = std::max(support, top);
                continue;
            }
            return t;
        }
        if (s.air == PathStart::Air::ground) {
            if (s.y > support + kOffEdge && support < s.y - kLandBelow) {
                s.air = PathStart::Air::falling;
                s.vy = -rules.dropSpeed;
            } else {
                s.y = support;
            }
        } else if (s.air == PathStart::Air::falling && s.y <= support) {
            s.y = support;
            s.vy = 0.0f;
            s.air = PathStart::Air::ground;
        }
    }
    return horizon;
}

}  // namespace lw
