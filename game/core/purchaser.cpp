// Grants are saved at once, like every change of the player's stocks.
#include "game/core/purchaser.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/platform/platform_services.h"

namespace lw {
namespace {

using M = Modules;

constexpr int kVideoCoins = 20000;
constexpr int kVideoKeys = 10;

// A container that is absent from the scene counts as not shown, so a grant then changes only the
// stored stock and refreshes no counter.
bool Shown(const ObjectRef& container) {
    const GameObject* o = container.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

// The word may stand anywhere in the id and its case matters: "Coin" does not match "coin".
std::optional<VideoReward> PackageVideoReward(std::string_view productId) {
    if (productId.find("coin") != std::string_view::npos) return VideoReward{TypeItems::coin, kVideoCoins};
    if (productId.find("key") != std::string_view::npos) return VideoReward{TypeItems::key, kVideoKeys};
    return std::nullopt;
}

// The id is stored before the video is requested, because GameVideoCallBack takes no argument and
// learns the package from this field alone.
void Purchaser::GameVideo(const std::string& productId) {
    productId_temp = productId;
    const ObjectRef self = ObjectRefOf();
    // The answer may come after this behaviour is gone, so the callback tests its object reference
    // before it touches a member. A video that was not earned drops the pending id.
    platform_.ShowRewardedVideo(productId, [this, self](bool earned) {
        if (!self) return;
        if (earned)
            GameVideoCallBack();
        else
            productId_temp.clear();
    });
}

void Purchaser::GameVideoCallBack() {
    // Taken before paying: a second callback for the same video finds nothing.
    const std::string productId = std::exchange(productId_temp, {});
    const auto reward = PackageVideoReward(productId);
    // An empty id contains neither word, so a repeated callback ends here.
    if (!reward) {
        LogInfo("GameVideoCallBack: no package is waiting for its video (\"" + productId + "\"); nothing is granted");
        return;
    }
    if (reward->kind == TypeItems::coin) {
        M::totalCoin += reward->amount;
        M::SaveCoin();
        if (Shown(M::containShopItem) && updateShopCoins) updateShopCoins();
        LogInfo("GameVideoCallBack: " + std::to_string(reward->amount) + " coins for " + productId);
        return;
    }
    M::totalKey += reward->amount;
    M::SaveKey();
    if (Shown(M::containShopItem) && updateShopKeys) updateShopKeys();
    // Keys are also counted on the main page, so a grant refreshes that counter too when the page
    // is showing.
    if (Shown(M::containMainGame))
        if (PageMainGame* page = FindMainPage(GetWorld())) page->UpdateKeys();
    LogInfo("GameVideoCallBack: " + std::to_string(reward->amount) + " keys for " + productId);
}

Purchaser* FindPurchaser(World& world) {
    GameObject* o = world.Find("Purchaser");
    return o ? o->GetBehaviour<Purchaser>() : nullptr;
}

}  // namespace lw
