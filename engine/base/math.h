// Vector and rotation types shared by the engine and the game (glm), with the
// degree-based Euler helpers scene data uses.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace lw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler angles in degrees, applied Z, then X, then Y (yaw last).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);

// The matrix that moves by `offset`.
inline Mat4 Translation(const Vec3& offset) { return glm::translate(Mat4(1.0f), offset); }

// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace lw
