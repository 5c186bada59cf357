// Private geometry of oriented boxes: bounds, separating-axis contact with a
// clipped manifold, ray and sphere tests. Used by the world's step and queries.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

#include "engine/physics/physics.h"

namespace lw {

struct Obb {
    glm::vec3 centre{0.0f};
    glm::mat3 axes{1.0f};  // columns are the box's unit axes
    glm::vec3 half{0.5f};
};

// How two boxes meet along their axis of least separation.
struct BoxOverlap {
    glm::vec3 normal{0.0f};  // from b toward a
    float depth = 0.0f;      // negative while apart but within the margin
};

struct BoxContact {
    glm::vec3 normal{0.0f};  // from b toward a
    float depth = 0.0f;      // negative while apart but within the margin
    ContactPoints points;
};

Obb MakeObb(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale, const glm::vec3& size,
            const glm::vec3& centre);
Aabb BoundsOf(const Obb& box);
bool AabbsOverlap(const Aabb& a, const Aabb& b);

// Contact when the boxes overlap or are less than margin apart.
std::optional<BoxContact> CollideBoxes(const Obb& a, const Obb& b, float margin);
// The normal and depth CollideBoxes would give, without the points.
std::optional<BoxOverlap> OverlapBoxes(const Obb& a, const Obb& b, float margin);

struct BoxRayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};
// direction must be unit length; a ray starting inside the box misses it.
std::optional<BoxRayHit> RaycastBox(const Obb& box, const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance);
bool SphereTouchesBox(const Obb& box, const glm::vec3& centre, float radius);

}  // namespace lw
