// The hero's state for the headless driver's dump and expect: lane,
// position, coarse state and the animation kind now playing.
#pragma once

namespace lw {

class FieldRegistry;

// Read-only fields of the hero held in Modules.mainCharacter (null without
// one): "hero.lane", "hero.x", "hero.y", "hero.z", "hero.statusHero" and
// "hero.aniKind" (ints as enums are), "hero.aniName" (the kind's name).
void RegisterHeroFields(FieldRegistry& registry);

}  // namespace lw
