// The accessory behaviour of power-up models (shoes, magnet, jetpack, …):
// where on each body type the model sits when it is attached to a character.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/base/math.h"

namespace lw {

struct SetupItemBody {
    std::string codeBody;
    std::string nameBoneAdd;
    Vec3 localPoint{0.0f};
    Vec3 localAngle{0.0f};  // Euler degrees
    Vec3 localScale{1.0f};
};

class ItemAddHero : public Behaviour {
public:
    std::vector<SetupItemBody> setupItem;
    ObjectRef madeFrom;  // on a copy attached to a hero: its template
};

// Copies `source` and its subtree (names, tags, layers, active flags, local
// poses, and an ItemAddHero when present) under `parent`; the engine has no
// generic behaviour copy, so other behaviours are not carried over.
GameObject& CopyObjectTree(const GameObject& source, GameObject* parent);

}  // namespace lw
