// The rewarded video of a shop's free package: the package asked for is kept
// while its video plays, and an earned video pays a fixed 20000 coins or 10
// keys for it once. A callback with no package pending pays nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"

namespace lw {

class PlatformServices;

struct VideoReward {
    TypeItems kind = TypeItems::coin;  // coin or key
    int amount = 0;
};

// What a package's video pays: "coin" is looked for before "key", so an id
// with both pays coins; an id with neither pays nothing.
std::optional<VideoReward> PackageVideoReward(std::string_view productId);

class Purchaser : public Behaviour {
public:
    explicit Purchaser(PlatformServices& platform) : platform_(platform) {}

    // The package whose video is playing; empty when none is.
    std::string productId_temp;
    // The shop page's coin and key counters, refreshed after a grant while
    // the shop is shown; the shop's own code fills them.
    std::function<void()> updateShopCoins, updateShopKeys;

    void GameVideo(const std::string& productId);
    // The host's answer to an earned video: pays the pending package once.
    void GameVideoCallBack();

private:
    PlatformServices& platform_;
};

// The scene's purchaser (on the object "Purchaser"), or null.
Purchaser* FindPurchaser(World& world);

}  // namespace lw
