// Critically damped smoothing: the usual rational approximation of exp(-x).
#include "game/runner/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace lw {

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    Vec3 result = target + (change + temp) * k;
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vec3(0.0f);
    }
    return result;
}

Vec3 SmoothDampAngles(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    // Only a wrapped pair is moved, so every other target stays bit-for-bit.
    Vec3 near = target;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(near[i] - current[i]) > 180.0f) near[i] = current[i] + DeltaAngle(current[i], target[i]);
    return SmoothDamp(current, near, velocity, smoothTime, dt);
}

}  // namespace lw
