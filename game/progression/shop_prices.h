// What every purchase of the shop and the character page charges and what
// it leaves: the price table of the upgrades, the catalogue's prices, and the
// one purchase rule, all computed from data (a label only displays a price).
#pragma once

#include <cstdint>

namespace lw {

// Coins for the next level from `level`: 250 × 2^(level+1), at most `maxCost`.
std::int64_t UpgradePrice(int level, std::int64_t maxCost = 256000);
// A catalogue price in whole coins: halves to even, never below 0.
std::int64_t CataloguePrice(float cost);

enum class PurchaseResult { bought, notEnough, atCap };

struct Purchase {
    PurchaseResult result = PurchaseResult::notEnough;
    int coins = 0;  // the coins left
    int count = 0;  // the count after it
};

// One more of something that costs `price`, held `count` times, at most
// `cap` (below 0: no cap). The price is checked first, so a player at the
// cap without the coins hears about the coins. A failure changes nothing.
Purchase BuyOne(int coins, std::int64_t price, int count, int cap);

}  // namespace lw
