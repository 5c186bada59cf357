// Integration and stacking of the 2D interface bodies: forces and drag first,
// then each box settles on the floor or on the boxes already settled below.
#include "engine/physics/body2d.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace lw {

namespace {

float Bottom(const Body2D& body) {
    return body.position.y - body.size.y * 0.5f;
}
float Top(const Body2D& body) {
    return body.position.y + body.size.y * 0.5f;
}

bool OverlapHorizontally(const Body2D& a, const Body2D& b) {
    return std::abs(a.position.x - b.position.x) < (a.size.x + b.size.x) * 0.5f;
}

}  // namespace

void StepStack2D(std::span<Body2D* const> bodies, float floorY, const glm::vec2& gravity, float dt) {
    if (!(dt > 0.0f)) return;
    std::vector<float> bottomsBefore;
    for (Body2D* body : bodies) {
        bottomsBefore.push_back(Bottom(*body));
        const float mass = body->mass > 0.0f ? body->mass : 1.0f;
        body->velocity += (gravity * body->gravityScale + body->pendingForce_ / mass) * dt;
        body->velocity /= 1.0f + body->linearDrag * dt;
        body->pendingForce_ = glm::vec2{0.0f};
        body->position += body->velocity * dt;
    }

    // Settling lowest first lets each body rest on those already settled; the
    // order comes from before the move, so a fast body cannot pass one below.
    std::vector<size_t> order(bodies.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return bottomsBefore[a] < bottomsBefore[b]; });
    for (size_t i = 0; i < order.size(); ++i) {
        Body2D& body = *bodies[order[i]];
        float support = floorY;
        for (size_t j = 0; j < i; ++j) {
            const Body2D& below = *bodies[order[j]];
            if (OverlapHorizontally(body, below)) support = std::max(support, Top(below));
        }
        if (Bottom(body) < support) {
            body.position.y = support + body.size.y * 0.5f;
            body.velocity.y = std::max(body.velocity.y, 0.0f);
        }
    }
}

}  // namespace lw
