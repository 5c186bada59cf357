// Modules: the game's global state. Every field is static and listed by role
// in the modules_*.h headers; this class adds the shared scene utilities.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "game/core/modules_feedback.h"
#include "game/core/modules_goals.h"
#include "game/core/modules_progress.h"
#include "game/core/modules_run.h"
#include "game/core/modules_scene.h"
#include "game/core/modules_settings.h"
#include "game/core/modules_store.h"

namespace lw {

struct Modules : ModulesProgress, ModulesRun, ModulesSettings, ModulesScene, ModulesStore, ModulesFeedback, ModulesGoals {
    Modules() = delete;

    // Duration range in seconds of a power-up at its current upgrade level.
    static Vec2 GetTimeItemUse(TypeItems codeItem);
    // Whole physics steps in `seconds`; exact for whole multiples of the step.
    static int SecondsToTimePerFrame(int seconds);
    // Every character counts as a digit ("12a" is 169); wraps at 32 bits.
    static int IntParseFast(std::string_view value);

    // First descendant named `name`, depth first in child order, or nullptr.
    static GameObject* GetChildObject(const GameObject* obj, std::string_view name);
    // The same as a reference, empty when there is none.
    static ObjectRef GetChildRef(const GameObject& obj, std::string_view name);
    // Attaches a copy of the accessory `itemAdd` to the bone its ItemAddHero
    // names for `codeBody`; nullptr when no record or bone matches.
    static GameObject* SetModelUseItem(GameObject* tran, std::string_view codeBody, const GameObject* itemAdd,
                                       const std::string& nameItem, bool autoScale);
    // The same placement for `copy`, an earlier copy of `itemAdd` put back at
    // its template's local poses, instead of a new copy; nullptr (and `copy`
    // left alone) when no record or bone matches.
    static GameObject* PlaceModelUseItem(GameObject& copy, GameObject* tran, std::string_view codeBody,
                                         const GameObject* itemAdd, const std::string& nameItem, bool autoScale);
    static void RemoveModelUseItem(GameObject* tran, std::string_view nameItem);
    static GameObject* HideModelUseItem(GameObject* tran, std::string_view nameItem);
    // Unknown layer names leave the layer unchanged.
    static void SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren);
};

// Every Modules field back to its initial value; the score-service links
// follow the deployment in force.
void ResetModules();

}  // namespace lw
