// Small 2D bodies for interface items: axis-aligned boxes pushed by forces
// that settle in a vertical stack on a floor, as buttons dropping into a gap.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>

#include <span>

namespace lw {

class Body2D {
public:
    glm::vec2 position{0.0f};  // centre of the box
    glm::vec2 size{1.0f};
    glm::vec2 velocity{0.0f};
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;

    // Acts during the next step only.
    void AddForce(const glm::vec2& force) { pendingForce_ += force; }

private:
    friend void StepStack2D(std::span<Body2D* const>, float, const glm::vec2&, float);
    glm::vec2 pendingForce_{0.0f};
};

// Moves the bodies one step; each comes to rest on the floor or on a body
// below that it overlaps horizontally. Bodies start above or on the floor.
void StepStack2D(std::span<Body2D* const> bodies, float floorY, const glm::vec2& gravity, float dt);

}  // namespace lw
