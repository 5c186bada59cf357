// Curve sampling: linear segments or a Catmull-Rom spline through the keys.
#include "engine/anim/clip.h"

#include <algorithm>

namespace lw {

namespace {

// Catmull-Rom tangent at key i for unevenly spaced keys; one-sided at the ends
// so a two-key smooth curve is a straight line.
float Tangent(const std::vector<Keyframe>& keys, std::size_t i) {
    std::size_t lo = i == 0 ? 0 : i - 1;
    std::size_t hi = i + 1 < keys.size() ? i + 1 : i;
    return (keys[hi].value - keys[lo].value) / (keys[hi].time - keys[lo].time);
}

}  // namespace

float Curve::Sample(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float span = b.time - a.time;
    float u = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    return h00 * a.value + h10 * span * Tangent(keys, i) + h01 * b.value + h11 * span * Tangent(keys, i + 1);
}

}  // namespace lw
