// The price rules in 64 bits, so no doubling or sum can wrap.
#include "game/progression/shop_prices.h"

#include <algorithm>
#include <limits>

#include "game/core/rounding.h"

namespace lw {

std::int64_t UpgradePrice(int level, std::int64_t maxCost) {
    // Level -1 or below costs 250 and level 9 reaches 256000. At most 40 doublings keep the shift
    // well inside 64 bits.
    const int doublings = std::clamp(level, -1, 39) + 1;
    return std::min<std::int64_t>(std::int64_t{250} << doublings, maxCost);
}

std::int64_t CataloguePrice(float cost) { return std::max(0, RoundToInt(cost)); }

Purchase BuyOne(int coins, std::int64_t price, int count, int cap) {
    Purchase out{PurchaseResult::notEnough, coins, count};
    // A negative price is refused too, as subtracting it would add coins.
    if (price < 0 || price > coins) return out;
    // The second test keeps `count + 1` from overflowing when there is no cap.
    if ((cap >= 0 && count >= cap) || count == std::numeric_limits<int>::max()) {
        out.result = PurchaseResult::atCap;
        return out;
    }
    out.result = PurchaseResult::bought;
    out.coins = static_cast<int>(coins - price);
    out.count = count + 1;
    return out;
}

}  // namespace lw
