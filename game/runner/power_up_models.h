// The power-up models: the accessory and hoverboard templates read from
// content/items, their placement on the hero with their meshes and effects,
// and the speed lines of the flights.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace lw {

// "ItemAddHero", "ParticleEmitter", "PlaySparksSkis", "SkisController",
// "CheckUseSkis", "ChangeMeshHoverboard" and "AddChangeMesh". Safe to call
// more than once.
void RegisterPowerUpPrefabTypes();

// Once per main scene: the templates in an inactive holder, handed to
// Modules (itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable,
// listSkisUse, parSpeedFly under `camera`).
// Throws ContentError naming the file for a malformed template.
void BuildPowerUps(World& world, const std::filesystem::path& contentDir, GameObject* camera);

inline constexpr std::string_view kFirstBoard = "001";

// The board template whose SkisController carries `code`; a code outside the
// catalogue (Modules.listSkisUse) gets the first board's, none only without it.
ObjectRef BoardTemplate(std::string_view code);

// Modules.SetModelUseItem, then the template's meshes, emitters and sparks
// carried over to the copy, which the structural copy leaves out. A spare
// of the same model, when there is one, is placed instead of a new copy.
GameObject* AttachPowerUpModel(GameObject* hero, std::string_view codeBody, const GameObject* model,
                               const std::string& name);
// Gives each bone of `hero` that power-up models (boards included) attach to
// room for them, so the first pickup of each parents its model without
// allocating.
void MakeRoomForPowerUps(GameObject& hero, std::string_view codeBody);
// Takes the copy named `name` off the hero at the end of the frame, as
// Modules.RemoveModelUseItem does, keeping it as a spare of its model.
void DetachPowerUpModel(GameObject* hero, std::string_view name);

}  // namespace lw
