// Pickup start, spin, removal and reveal.
#include "game/track/item_information.h"

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/track/goal_templates.h"
#include "game/track/high_items_controller.h"
#include "game/track/start_rules.h"

namespace lw {
namespace {

// Takes a pickup from its start to its removal. CallStart decides whether the item appears and,
// for goal items, has ShowModel attach a copy of the right template. It then sets startNow_, which
// lets FixedUpdate spin the mesh, hide the item behind the hero, and reveal coins and height items
// through UpdateShowItems.
bool Flying() { return Modules::useRocket || Modules::useCable; }

void SetChildrenActive(GameObject& object, bool active) {
    for (const ObjectRef& ref : object.Children())
        if (GameObject* child = ref.Get()) child->SetActive(active);
}

}  // namespace

// Every early return leaves the item switched off, and startNow_ is set only when all checks have
// passed.
void ItemInformation::CallStart() {
    GameObject& self = Object();
    if (HiddenAtStart(self.Position().z)) {
        self.SetActive(false);
        return;
    }
    if (Flying() && !heightItem) {
        self.SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
        (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
        self.SetActive(false);
        return;
    }
    // The draw runs from 0 to 99, so 100 always shows the item and 0 never does. With 30, draws 0
    // to 29 show it and the rest pass the start to the alternative.
    if (RandomRange(0, 100) >= percentShow) {
        StartAlternative(objectOther.Get());
        self.SetActive(false);
        return;
    }
    self.SetActive(true);
    if (typeItem == TypeItems::coin || heightItem) {
        // The children stay hidden until UpdateShowItems finds the item within range.
        SetChildrenActive(self, false);
        checkShowItems_ = true;
    }
    if (typeItem == TypeItems::challenge) {
        // A short server list must not be read past its end: the item hides.
        const std::size_t n = Modules::listTextColect.size();
        if (n >= Modules::listTextRequire.size()) {
            self.SetActive(false);
            return;
        }
        // The number of letters collected is the index of the next one needed: with one collected
        // out of C, A, T, n is 1 and the item shows A.
        valueText = Modules::listTextRequire[n];
        indexText = int(n);
        GameObject* model = nullptr;
        for (const ListChallengeClass& c : Modules::listChallenge)
            if (c.value == valueText) {
                model = c.model.Get();
                break;
            }
        ShowModel(model);
        if (!model) return;
    } else if (typeItem == TypeItems::missions) {
        const int index = Modules::indexItemMissions;
        GameObject* model = index >= 0 && std::size_t(index) < Modules::listMissions.size()
                                ? Modules::listMissions[std::size_t(index)].model.Get()
                                : nullptr;
        ShowModel(model);
        if (!model) return;
    }
    startNow_ = true;
}

// Replaces the copy from an earlier start, so restarted items do not pile up models. Without a
// model the item is hidden, and CallStart returns before setting startNow_.
void ItemInformation::ShowModel(GameObject* model) {
    if (GameObject* old = meshShow.Get()) GetWorld().Destroy(old);
    meshShow = {};
    if (!model) {
        Object().SetActive(false);
        return;
    }
    GameObject& copy = CopyModelTree(*model, &Object());
    // Drops the offset copied from the template, so the model sits on the item.
    copy.SetLocalPosition(Vec3(0.0f));
    copy.SetActive(true);
    meshShow = copy.Ref();
}

void ItemInformation::ResetItem() {
    startNow_ = false;
    // The scalar part comes first, so this is the unrotated state.
    if (GameObject* mesh = meshShow.Get()) mesh->SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void ItemInformation::FixedUpdate() {
    if (!startNow_) return;
    if (GameObject* mesh = meshShow.Get(); mesh && mesh->ActiveSelf()) {
        const float angle = glm::radians(speedRotate * GetWorld().GetClock().DeltaTime());
        // Multiplying from the left turns the mesh about its parent's y axis, so a tilted mesh
        // still spins upright.
        mesh->SetLocalRotation(glm::angleAxis(angle, Vec3(0, 1, 0)) * mesh->LocalRotation());
    }
    if (Modules::statusGame == StatusGame::play && Object().Position().z <= -Modules::rangeHireBack) {
        Object().SetActive(false);
        return;
    }
    if (typeItem == TypeItems::coin || heightItem) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
    if (!checkShowItems_) return;
    const bool airborne = Modules::useJumper || Modules::useRocket || Modules::useCable;
    // Height items wait for a flight, the jumper included. Ground coins wait only while rocket or
    // cable is in use, as Flying leaves the jumper out.
    if (heightItem ? !airborne : Flying()) return;
    const float z = Object().Position().z;
    // An item level with the hero or already passed is not revealed any more.
    if (z > Modules::rangeShowCoin || z <= HeroPosition().z) return;
    // These conditions cover the shine alone; the children appear with or without it.
    if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play)
        if (GameObject* pool = Modules::poolOthers.Get())
            if (auto* high = pool->GetBehaviour<HighItemsController>()) high->PlayEffectCoin(&Object());
    SetChildrenActive(Object(), true);
    // Cleared so the reveal and its shine happen once per start.
    checkShowItems_ = false;
}

}  // namespace lw
