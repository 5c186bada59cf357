// Contact sides: the geometric guess first, then the obstacle's own data.
#include "game/runner/hero_contact_side.h"

#include <cmath>

namespace lw {
namespace {

// An obstacle this close to the lane the hero left stands in that lane.
constexpr float kSameLane = 1.5f;
// Deeper than this below a fallible obstacle's top is a head-on hit.
constexpr float kBelowTop = 1.5f;

TypeCollider GeometricSide(const ContactGeometry& c, const std::optional<BarrierTraits>& barrier) {
    if (!c.hasPoint) return TypeCollider::front;
    const Vec3& lp = c.localPoint;
    const float lowest = c.rolling ? -0.1f : -0.4f;
    const bool inOldLane = std::abs(c.obstacleX - c.oldPointX) < kSameLane;
    if (lp.y < lowest) {
        const bool fallible = barrier && barrier->typeBarrier != TypeBarrier::neverFall;
        return fallible && c.pointY < c.obstacleTop - kBelowTop ? TypeCollider::front : TypeCollider::bottom;
    }
    if (lp.x < -0.05f) return inOldLane ? TypeCollider::front : TypeCollider::left;
    if (lp.x > 0.05f) return inOldLane ? TypeCollider::front : TypeCollider::right;
    const bool behind = c.obstacleZ < c.heroZ;
    const bool neverFallInLane = barrier && barrier->typeBarrier == TypeBarrier::neverFall && inOldLane;
    return behind || neverFallInLane ? TypeCollider::bottom : TypeCollider::front;
}

TypeCollider WallRule(TypeCollider side, const BarrierTraits& barrier) {
    if (barrier.isWallLeft) return TypeCollider::left;
    if (barrier.isWallRight) return TypeCollider::right;
    return side;
}

}  // namespace

TypeCollider ClassifyContact(const ContactGeometry& contact, const std::optional<BarrierTraits>& barrier) {
    const TypeCollider side = GeometricSide(contact, barrier);
    if (!barrier) return side;
    switch (barrier->typeBarrier) {
        case TypeBarrier::slowSpeed:
            return TypeCollider::slower;
        case TypeBarrier::alwaysFall:
            return WallRule(TypeCollider::front, *barrier);
        default:
            if (side == TypeCollider::front || side == TypeCollider::bottom) return WallRule(side, *barrier);
            return side;
    }
}

}  // namespace lw
