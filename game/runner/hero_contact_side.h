// Which side of the hero a contact came from, from where the two boxes touch
// and the touched obstacle's data: ground, left, right, head-on or slow-down.
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "game/core/game_types.h"

namespace lw {

struct ContactGeometry {
    bool hasPoint = true;
    Vec3 localPoint{0.0f};  // in the frame of the hero's collider object
    float pointY = 0.0f;    // world height of the same point
    float obstacleTop = 0.0f;
    float obstacleX = 0.0f;
    float obstacleZ = 0.0f;
    float heroZ = 0.0f;
    float oldPointX = 0.0f;  // centre of the lane the hero came from
    bool rolling = false;
};

struct BarrierTraits {
    TypeBarrier typeBarrier = TypeBarrier::normal;
    bool isWallLeft = false;
    bool isWallRight = false;
};

// `barrier` is empty for an object without obstacle data.
TypeCollider ClassifyContact(const ContactGeometry& contact, const std::optional<BarrierTraits>& barrier);

}  // namespace lw
