// The shared utilities of Modules and the reset of every field.
#include "game/core/modules.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/clock.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/core/item_add_hero.h"
#include "game/core/layers.h"

namespace lw {

// Turns upgrade levels into durations, seconds into physics steps and text into integers, finds
// scene objects by name, and hangs accessory models on a character's bones. The accessory calls
// share one path: FindModelPlace picks the record and bone, then PlaceCopy poses the model and
// gives it the name by which the removing and hiding calls find it again. ResetModules puts the
// listed fields back to their initial values and then applies the current deployment.
Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
    // The skis' range and level also serve each item kind that has no case below.
    Vec2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
        case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
        case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; break;
        case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
        case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; break;
        default: break;
    }
    // Both ends move by the same amount, so the range keeps its width: a magnet at level 2 with 3
    // seconds per level turns 5 to 10 into 11 to 16.
    const float add = timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

int Modules::SecondsToTimePerFrame(int seconds) {
    const double steps = static_cast<double>(seconds) / Clock::kFixedStep;
    // 3 / 0.02 may come out a hair below 150; a quotient that close to a whole
    // number is that number, anything else truncates toward zero.
    const double nearest = std::nearbyint(steps);
    // The tolerance grows with the quotient: near 150 it is 0.00000015, so 149.99999999999997
    // counts as 150 where truncation alone would give 149.
    const double whole = std::fabs(steps - nearest) < 1e-9 * std::fmax(1.0, std::fabs(steps)) ? nearest : std::trunc(steps);
    // Casting a double outside int's range is undefined, so both ends are clamped before the cast.
    if (whole >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (whole <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

int Modules::IntParseFast(std::string_view value) {
    // Unsigned arithmetic wraps by definition; signed overflow would not.
    std::uint32_t result = 0;
    // A minus sign is just another digit, worth -3: "-5" gives -3 * 10 + 5 = -25. Empty text gives
    // 0.
    for (const char c : value)
        result = result * 10u + static_cast<std::uint32_t>(static_cast<int>(c) - '0');
    return static_cast<int>(result);
}

GameObject* Modules::GetChildObject(const GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (const ObjectRef& ref : obj->Children()) {
        GameObject* child = ref.Get();
        if (!child) continue;
        if (child->Name() == name) return child;
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a direct child further on.
        if (GameObject* found = GetChildObject(child, name)) return found;
    }
    return nullptr;
}

ObjectRef Modules::GetChildRef(const GameObject& obj, std::string_view name) {
    GameObject* child = GetChildObject(&obj, name);
    return child ? child->Ref() : ObjectRef{};
}

namespace {

struct ModelPlace {
    GameObject* bone = nullptr;
    const SetupItemBody* record = nullptr;
};

ModelPlace FindModelPlace(GameObject* tran, std::string_view codeBody, const GameObject* itemAdd) {
    if (!tran || !itemAdd) return {};
    const auto* setup = itemAdd->GetBehaviour<ItemAddHero>();
    if (!setup) return {};
    // The first record for the body code decides: if its bone is not found, later records are not
    // tried and the callers get a null bone.
    for (const auto& r : setup->setupItem)
        if (r.codeBody == codeBody) return {Modules::GetChildObject(tran, r.nameBoneAdd), &r};
    return {};
}

// Placed at the bone in world space and then parented, so the copy keeps
// its template's world scale before the record's scale applies.
GameObject& PlaceCopy(GameObject& copy, const ModelPlace& place, const std::string& nameItem, bool autoScale) {
    copy.SetPosition(place.bone->Position());
    copy.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.SetParent(place.bone, true);
    copy.SetName(nameItem);
    // The record's local pose replaces the position and rotation set above; what remains of the
    // world-space parenting is the scale.
    copy.SetLocalPosition(place.record->localPoint);
    copy.SetLocalEulerAngles(place.record->localAngle);
    if (autoScale) copy.SetLocalScale(copy.LocalScale() * place.record->localScale);
    return copy;
}

}  // namespace

GameObject* Modules::SetModelUseItem(GameObject* tran, std::string_view codeBody, const GameObject* itemAdd,
                                     const std::string& nameItem, bool autoScale) {
    const ModelPlace place = FindModelPlace(tran, codeBody, itemAdd);
    // The bone is checked before CopyObjectTree runs, so a failed lookup leaves no stray copy in
    // the world.
    if (!place.bone) return nullptr;
    return &PlaceCopy(CopyObjectTree(*itemAdd, nullptr), place, nameItem, autoScale);
}

GameObject* Modules::PlaceModelUseItem(GameObject& copy, GameObject* tran, std::string_view codeBody,
                                       const GameObject* itemAdd, const std::string& nameItem, bool autoScale) {
    const ModelPlace place = FindModelPlace(tran, codeBody, itemAdd);
    if (!place.bone) return nullptr;
    return &PlaceCopy(copy, place, nameItem, autoScale);
}

void Modules::RemoveModelUseItem(GameObject* tran, std::string_view nameItem) {
    if (GameObject* item = GetChildObject(tran, nameItem)) item->GetWorld().Destroy(item);
}

GameObject* Modules::HideModelUseItem(GameObject* tran, std::string_view nameItem) {
    GameObject* item = GetChildObject(tran, nameItem);
    // The hidden item keeps its name and its place under the bone, so a later search by that name
    // still finds it.
    if (item) item->SetActive(false);
    return item;
}

void Modules::SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren) {
    if (!parent) return;
    const int layer = NameToLayer(layerName);
    if (layer < 0) {
        LogWarn("SetLayer: unknown layer " + std::string(layerName));
        return;
    }
    parent->layer = layer;
    if (!includeChildren) return;
    for (const ObjectRef& ref : parent->Children())
        if (GameObject* child = ref.Get()) SetLayer(child, layerName, true);
}

void ResetModules() {
// Each list entry becomes one assignment, so a field added to a list is reset without an edit
// here.
#define LW_RESET_FIELD(type, name, initial) Modules::name = initial;
    LW_MODULES_PROGRESS_FIELDS(LW_RESET_FIELD)
    LW_MODULES_RUN_FIELDS(LW_RESET_FIELD)
    LW_MODULES_SETTINGS_FIELDS(LW_RESET_FIELD)
    LW_MODULES_SCENE_FIELDS(LW_RESET_FIELD)
#undef LW_RESET_FIELD
    Modules::scenePorts = {};
    // audioDevice is declared outside the field lists, so the macro pass does not reach it.
    Modules::audioDevice = nullptr;
    UseDeployment(CurrentDeployment());
}

}  // namespace lw
