// The sky trail while the hero flies (jetpack, trampoline jumper, cable):
// pooled sky coins laid lane by lane with a half-lane coin at each lane
// change and occasional side pickups, plus the pooled pickup effects.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/modules_field_list.h"

namespace lw {

// The most sky coins and pickups out at once; a flight may lay them all
// into one chunk.
inline constexpr std::size_t kMostSkyObjects = 30;
// The coin shines; a finished one stays on the item it lit until it is
// taken again, so an item may hold every one of them.
inline constexpr std::size_t kCoinShines = 6;

// A pooled pickup effect: a short burst of its particle emitter, with its sound.
class ParticleBurst : public Behaviour {
public:
    AudioClipHandle audioPlay;
    float duration = 0.15f;

    void Awake() override;
    bool IsPlay() const;
    void Play(bool isCoins, bool withSound);
};

class HighItemsController : public Behaviour {
public:
    float heighItems = 27.0f;
    float farMaxItems = 50.0f;
    Vec2 rangeChange{15.0f, 30.0f};
    int percentItems = 5;
    std::vector<ObjectRef> listCoins;
    std::vector<ObjectRef> listItems;
    // Effects: objects carrying a ParticleBurst.
    std::vector<ObjectRef> listParCoins;
    std::vector<ObjectRef> listParEatCoins;
    std::vector<ObjectRef> listParEatItems;
    std::vector<ObjectRef> listParCrash;  // the burst of a crash

    void ResetAllItems();
    void FixedUpdate() override;
    void PlayEffectCoin(GameObject* parent);
    void PlayEffectEatCoins(const Vec3& point);
    void PlayEffectEatItems(const Vec3& point);
    void PlayEffectCrash(const Vec3& point);

    int IndexLane() const { return indexLane_; }
    int TotalCoinLane() const { return totalCoinLane_; }

private:
    void Lay(GameObject& object, int laneTimesTwo);
    void StartSegment();
    void PlaceSidePickups();

    bool lockAllItem_ = true;
    std::size_t oldIndexCoins_ = 0;
    int runCoinLane_ = 0;
    int totalCoinLane_ = 15;
    int indexLane_ = 0;
    int oldLane_ = 0;
    float distance_ = 5.0f;
};

}  // namespace lw
