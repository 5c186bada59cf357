// Start rules common to ItemInformation and BarrierController.
#include "game/track/start_rules.h"

#include "game/core/modules.h"
#include "game/track/barrier.h"
#include "game/track/item_information.h"

namespace lw {

// The bound is inclusive: an object exactly at rangeTakeOff is still hidden. States not listed in
// the switch, such as over, hide everything.
bool HiddenAtStart(float nearZ) {
    if (Modules::gameGuide == "YES") return true;
    switch (Modules::statusGame) {
        case StatusGame::play: return false;
        case StatusGame::bonusEffect:
            // Once the bonus is in use, distance no longer matters.
            if (Modules::useBonus) return false;
            return nearZ <= Modules::rangeTakeOff;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene: return nearZ <= Modules::rangeTakeOff;
        default: return true;
    }
}

// Looks for a barrier first, then an item, and only then at the children. Each object is activated
// before its CallStart.
void StartAlternative(GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetBehaviour<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetBehaviour<ItemInformation>()) {
        item->CallStart();
    } else {
        // Only direct children are visited; each is shown even if it carries no item.
        for (const ObjectRef& ref : other->Children()) {
            GameObject* child = ref.Get();
            if (!child) continue;
            child->SetActive(true);
            if (auto* childItem = child->GetBehaviour<ItemInformation>()) childItem->CallStart();
        }
    }
}

Vec3 HeroPosition() {
    const GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->Position() : Vec3(0.0f);
}

}  // namespace lw
