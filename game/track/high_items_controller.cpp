// Sky trail and effect pools. Everything is pooled: nothing is created
// while the hero flies.
#include "game/track/high_items_controller.h"

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/track/item_information.h"
#include "game/track/terrain_controller.h"

namespace lw {
namespace {

// Lays a trail of pooled coins ahead of the flying hero and plays pooled pickup effects. During a
// flight FixedUpdate adds a coin whenever the last one has come near enough, counts coins into
// segments, and picks a neighbouring lane when a segment ends. PlaceSidePickups adds items beside
// the trail through the same Lay. The effect methods borrow an idle ParticleBurst, which stops its
// own emitter after a set time.
bool Shown(const ObjectRef& ref) { return ref && ref->ActiveSelf(); }

// The track controller sits on the main camera; its last chunk is the frontmost.
GameObject* FrontChunk(World& world) {
    GameObject* camera = world.Find("MainCamera");
    auto* track = camera ? camera->GetBehaviour<TerrainController>() : nullptr;
    return track && !track->listShowTerrain.empty() ? track->listShowTerrain.back().Get() : nullptr;
}

ParticleBurst* Burst(const ObjectRef& ref) {
    GameObject* o = ref.Get();
    return o ? o->GetBehaviour<ParticleBurst>() : nullptr;
}

// Returns null when every burst is busy; callers then drop the effect rather than cut a running
// one short.
ParticleBurst* FreeEffect(const std::vector<ObjectRef>& pool) {
    for (const ObjectRef& ref : pool)
        if (ParticleBurst* burst = Burst(ref); burst && !burst->IsPlay()) return burst;
    return nullptr;
}

}  // namespace

void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems})
        for (const ObjectRef& ref : *list)
            if (GameObject* o = ref.Get()) {
                // Laid objects hang on track chunks, so they are taken back under the pool's
                // object as well as hidden.
                o->SetParent(&Object(), false);
                o->SetActive(false);
            }
}

// The lane comes in half lanes of 2.5 units: lane 1 is passed as 2 and lands at x = 5, while 1
// lands between the lanes at 2.5. The object must be active and in place before
// ItemInformation::CallStart, which tests its z position and may switch it off again.
void HighItemsController::Lay(GameObject& object, int laneTimesTwo) {
    object.SetActive(true);
    object.SetParent(nullptr, false);
    object.SetPosition(Vec3(2.5f * float(laneTimesTwo), heighItems, farMaxItems));
    if (auto* item = object.GetBehaviour<ItemInformation>()) item->CallStart();
    // It moves with the track from here on.
    if (GameObject* chunk = FrontChunk(GetWorld())) object.SetParent(chunk, true);
}

// The count starts at 1, so a total of 15 is reached after 14 further coins.
void HighItemsController::StartSegment() {
    totalCoinLane_ = RandomRange(RoundToInt(rangeChange.x), RoundToInt(rangeChange.y));
    runCoinLane_ = 1;
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
        // The lock makes the clean-up run once after a flight instead of on every step on the
        // ground.
        if (!lockAllItem_) {
            ResetAllItems();
            lockAllItem_ = true;
        }
        return;
    }
    lockAllItem_ = false;
    if (listCoins.empty()) return;
    if (oldIndexCoins_ >= listCoins.size()) oldIndexCoins_ = 0;
    GameObject* last = listCoins[oldIndexCoins_].Get();
    if (!last) return;
    // The last coin is off at the start of a flight, or when it has been hidden since it was laid.
    // The trail then starts afresh with that same coin and a new segment.
    if (!last->ActiveSelf()) {
        Lay(*last, 2 * indexLane_);
        StartSegment();
        return;
    }
    // With the default values a new coin waits until the last one is at z = 45 or nearer, which
    // keeps them at least 5 apart.
    if (last->Position().z > farMaxItems - distance_) return;
    std::size_t next = listCoins.size();
    for (std::size_t i = 0; i < listCoins.size() && next == listCoins.size(); ++i)
        if (listCoins[i] && !Shown(listCoins[i])) next = i;
    // All coins are out, so the trail waits until one is free.
    if (next == listCoins.size()) return;
    int laneTimesTwo = 2 * indexLane_;
    // Lane changes run between the centre and a side, so one of the two lanes is 0 and the other,
    // read in half lanes, is the midpoint. From 0 to -1 this gives -1, or x = -2.5.
    if (indexLane_ != oldLane_) {
        // One coin half way marks the lane change.
        laneTimesTwo = indexLane_ != 0 ? indexLane_ : oldLane_;
        oldLane_ = indexLane_;
    }
    Lay(*listCoins[next].Get(), laneTimesTwo);
    oldIndexCoins_ = next;
    ++runCoinLane_;
    // True at one coin per segment, the 10th of 20 for example. The draw stands before the jumper
    // test, so it is taken from the random stream in either case.
    if (runCoinLane_ == RoundToInt(double(totalCoinLane_) * 0.5) &&
        (RandomRange(0, 100) < percentItems || Modules::useJumper))
        PlaceSidePickups();
    if (runCoinLane_ >= totalCoinLane_) {
        oldLane_ = indexLane_;
        // From a side the trail returns to the centre, and from the centre it goes to either side,
        // so it never jumps two lanes.
        indexLane_ = indexLane_ != 0 ? 0 : (RandomRange(0, 2) == 0 ? -1 : 1);
        StartSegment();
    }
}

void HighItemsController::PlaceSidePickups() {
    std::vector<std::size_t>& candidates = candidates_;
    candidates.clear();
    candidates.reserve(listItems.size());
    for (std::size_t i = 0; i < listItems.size(); ++i) {
        const GameObject* o = listItems[i].Get();
        if (!o || o->ActiveSelf()) continue;
        const auto* item = o->GetBehaviour<ItemInformation>();
        const bool flying = item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike);
        // Jetpacks and hoverbikes are offered only while the jumper is in use.
        if (flying && !Modules::useJumper) continue;
        candidates.push_back(i);
    }
    // The upper end is exclusive, so without the jumper this gives one or two.
    const int count = Modules::useJumper ? 2 : RandomRange(1, 3);
    int lanes[2] = {0, 0};
    if (count == 2) {
        // Two lanes need two different pickups; with fewer, none is laid.
        if (candidates.size() < 2) return;
        lanes[0] = indexLane_ == 0 ? -1 : 0;
        // The pair fills the lanes the coins leave free: trail lane 1 gives 0 and -1, trail lane 0
        // gives -1 and 1.
        lanes[1] = indexLane_ == 0 ? 1 : -indexLane_;
    } else {
        if (candidates.empty()) return;
        lanes[0] = indexLane_ != 0 ? 0 : (RandomRange(0, 2) == 0 ? -1 : 1);
    }
    for (int k = 0; k < count; ++k) {
        const std::size_t pick = std::size_t(RandomRange(0, int(candidates.size())));
        Lay(*listItems[candidates[pick]].Get(), 2 * lanes[k]);
        // Removed so the second round cannot pick the object just laid.
        candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
    }
}

void HighItemsController::PlayEffectCoin(GameObject* parent) {
    ParticleBurst* effect = FreeEffect(listParCoins);
    if (!effect || !parent) return;
    // Hung on the item, the shine moves along with it.
    effect->Object().SetParent(parent, false);
    effect->Object().SetLocalPosition(Vec3(0.0f));
    effect->Play(false, false);
}

void HighItemsController::PlayEffectEatCoins(const Vec3& point) {
    if (ParticleBurst* effect = FreeEffect(listParEatCoins)) {
        effect->Object().SetPosition(point);
        effect->Play(true, true);
    }
}

void HighItemsController::PlayEffectEatItems(const Vec3& point) {
    if (ParticleBurst* effect = FreeEffect(listParEatItems)) {
        effect->Object().SetPosition(point);
        effect->Play(false, true);
    }
}

void HighItemsController::PlayEffectCrash(const Vec3& point) {
    if (ParticleBurst* effect = FreeEffect(listParCrash)) {
        effect->Object().SetPosition(point);
        effect->Play(false, false);
    }
}

// A burst stays busy after its emitter stops, until the last particle is gone. One under an
// inactive parent counts as idle and can be borrowed again.
bool ParticleBurst::IsPlay() const {
    const ParticleEmitter* e = Object().GetBehaviourInChildren<ParticleEmitter>();
    return e && Object().ActiveInHierarchy() && (e->emitting || e->LiveCount() > 0);
}

void ParticleBurst::Play(bool isCoins, bool withSound) {
    if (withSound && !audioPlay.empty()) Modules::PlayAudioClipFree(audioPlay, isCoins);
    Object().SetActive(true);
    if (ParticleEmitter* e = Object().GetBehaviourInChildren<ParticleEmitter>()) e->emitting = true;
    // This ends only the emission; particles already out live on. The name must match the one
    // bound in Awake.
    Invoke("StopEmitting", duration);
}

void ParticleBurst::Awake() {
    BindMethod("StopEmitting", [this] {
        if (ParticleEmitter* e = Object().GetBehaviourInChildren<ParticleEmitter>()) e->emitting = false;
    });
}

}  // namespace lw
