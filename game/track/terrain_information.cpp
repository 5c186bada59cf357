// Chunk content collection and restart. Destroyed entries of the content
// lists count as none and are skipped.
#include "game/track/terrain_information.h"

#include "game/core/modules.h"
#include "game/track/barrier.h"
#include "game/track/item_information.h"

namespace lw {
namespace {

void AppendChildren(const GameObject* parent, std::vector<ObjectRef>& into) {
    if (!parent) return;
    for (const ObjectRef& child : parent->Children()) into.push_back(child);
}

// Flattens one level, so the rows themselves are not added. A row that is gone adds nothing,
// because AppendChildren returns on null.
void AppendGrandchildren(const GameObject* parent, std::vector<ObjectRef>& into) {
    if (!parent) return;
    for (const ObjectRef& row : parent->Children()) AppendChildren(row.Get(), into);
}

// Keeps points parallel to objects: a missing object still gets a zero entry, so index i means the
// same object in both lists.
void Record(const std::vector<ObjectRef>& objects, std::vector<Vec3>& points) {
    points.clear();
    for (const ObjectRef& ref : objects) points.push_back(ref ? ref->LocalPosition() : Vec3(0.0f));
}

}  // namespace

// Must run before Restart, which works on these lists. The positions held now become the ones each
// restart returns to, so a second call after objects have moved would record the moved places.
void TerrainInformation::GetStart() {
    listDisplays_.clear();
    listInsteads_.clear();
    AppendChildren(containDisplays.Get(), listDisplays_);
    AppendChildren(containInsteads.Get(), listInsteads_);
    AppendGrandchildren(coinDisplays.Get(), listDisplays_);
    AppendGrandchildren(coinInsteads.Get(), listInsteads_);
    for (const ObjectRef& ref : listObjectChilds) {
        const GameObject* o = ref.Get();
        if (!o) continue;
        // A barrier or item is itself a display; anything else is taken as a holder, and its
        // direct children are listed instead.
        if (o->GetBehaviour<BarrierController>() || o->GetBehaviour<ItemInformation>()) {
            listDisplays_.push_back(ref);
        } else {
            AppendChildren(o, listDisplays_);
        }
    }
    Record(listDisplays_, listOriginPointDisplays_);
    Record(listInsteads_, listOriginPointInsteads_);
}

void TerrainInformation::HideStandBy(std::size_t i) {
    if (GameObject* o = listInsteads_[i].Get()) {
        o->SetActive(false);
        o->SetLocalPosition(listOriginPointInsteads_[i]);
    }
}

void TerrainInformation::ShowDisplay(std::size_t i) {
    GameObject* o = listDisplays_[i].Get();
    if (!o) return;
    o->SetLocalPosition(listOriginPointDisplays_[i]);
    o->SetActive(true);
    // CallStart comes last, once the object is back at its origin and active.
    if (auto* barrier = o->GetBehaviour<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = o->GetBehaviour<ItemInformation>()) {
        item->CallStart();
    }
}

void TerrainInformation::Restart(bool handleSafe) {
    if (GameObject* twoSide = objectTwoSide.Get()) twoSide->SetActive(Modules::reducedEffect != 2);
    // Only arms the spread restart; until Update gets to them, objects keep their previous state
    // and place.
    if (handleSafe) {
        runReset_ = 0;
        typeReset_ = 0;
        startReset_ = true;
        return;
    }
    // Cancels a spread restart still under way, since everything is reset here at once.
    startReset_ = false;
    for (std::size_t i = 0; i < listInsteads_.size(); ++i) HideStandBy(i);
    for (std::size_t i = 0; i < listDisplays_.size(); ++i) ShowDisplay(i);
}

// Hides stand-bys first, then shows displays. Each change of phase also uses a step: 3 stand-bys
// and 12 displays take 3 + 1 + 12 + 1 = 17 steps, so two updates at 10 each.
void TerrainInformation::Update() {
    for (int steps = 0; startReset_ && steps < handelPerTime_; ++steps) {
        if (typeReset_ == 0) {
            if (runReset_ < listInsteads_.size()) {
                HideStandBy(runReset_++);
            } else {
                runReset_ = 0;
                typeReset_ = 1;
            }
        } else if (runReset_ >= listDisplays_.size()) {
            runReset_ = 0;
            typeReset_ = 0;
            startReset_ = false;
        } else {
            ShowDisplay(runReset_++);
        }
    }
}

}  // namespace lw
