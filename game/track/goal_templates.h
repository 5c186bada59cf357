// The track models of the goals: one template per mission item kind, with the
// icon the HUD and the missions dialog show for it, and one per letter a
// challenge word may use. They are handed to Modules.listMissions and
// Modules.listChallenge; the items of a chunk copy them (ItemInformation).
#pragma once

#include "engine/core/world.h"

namespace lw {

// The letters the track can lay.
inline constexpr const char* kGoalLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Builds the templates, inactive, under a new holder object, and fills the
// two lists.
void BuildGoalTemplates(World& world);

// A copy of a model's tree with its meshes, under `parent`.
GameObject& CopyModelTree(const GameObject& source, GameObject* parent);

}  // namespace lw
