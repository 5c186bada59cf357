// One pickup on a chunk (coin, key, power-up box, mission or challenge item):
// its show roll and alternative, the near-start and flight rules, the spin,
// removal behind the hero and the late reveal of coins and air items.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"

namespace lw {

class ItemInformation : public Behaviour {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    ObjectRef objectOther;
    ObjectRef pointFllow;
    ObjectRef meshShow;
    float speedRotate = 50.0f;
    bool heightItem = false;
    std::string valueText;
    int indexText = -1;

    void CallStart();
    void ResetItem();
    void UpdateShowItems();
    void FixedUpdate() override;

    bool StartNow() const { return startNow_; }
    bool CheckShowItems() const { return checkShowItems_; }

private:
    // Replaces meshShow by a copy of `model`; hides the item without one.
    void ShowModel(GameObject* model);

    bool checkShowItems_ = false;
    bool startNow_ = false;
};

}  // namespace lw
