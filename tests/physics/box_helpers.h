// Shorthands the physics tests use to place boxes and to read the events of
// the last step as short names.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/physics.h"

namespace lw::test {

inline ColliderDesc BoxAt(const glm::vec3& position, const glm::vec3& size = glm::vec3{1.0f}, BodyId body = {}) {
    ColliderDesc desc;
    desc.body = body;
    desc.pose.position = position;
    desc.size = size;
    return desc;
}

inline glm::quat AboutAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

inline const char* PhaseName(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::enter:
            return "enter";
        case ContactPhase::stay:
            return "stay";
        case ContactPhase::exit:
            return "exit";
    }
    return "?";
}

// "enter", "trigger-stay", ... for every event of the last step, in order.
inline std::vector<std::string> EventNames(const PhysicsWorld& world) {
    std::vector<std::string> names;
    for (const ContactEvent& event : world.Events()) {
        names.push_back(std::string(event.trigger ? "trigger-" : "") + PhaseName(event.phase));
    }
    return names;
}

}  // namespace lw::test
