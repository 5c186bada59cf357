// Characters as data: the prefab types a character template uses and the
// creation of the run's hero from content/characters/<code>.json.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/world.h"

namespace lw {

class HeroController;
class RunLifecycle;

// "MeshShape" (a primitive mesh with an offset and a colour), "Rigidbody",
// "BoxCollider", "AnimationPlayer" and "HeroController" (tuning and clip
// slots). Safe to call more than once.
void RegisterRunnerPrefabTypes();

// The hero of the run, made from the template `code` and held in
// Modules.mainCharacter. Needs a ScenePhysics on `world`, the layer names
// set (SetupGameLayers) and the clips of content/anim loaded into
// SharedAnimations() beforehand. Throws ContentError naming the file and
// the field for a malformed template or a clip slot naming an unknown clip.
HeroController& CreateHero(World& world, const std::filesystem::path& contentDir, const std::string& code = "001",
                           RunLifecycle* lifecycle = nullptr);

}  // namespace lw
