// The shop's arithmetic: the upgrade price table, catalogue prices and the
// outcome of a purchase for coins, counts and caps at their edges.
#include <gtest/gtest.h>

#include <climits>

#include "game/progression/shop_prices.h"

namespace lw {
namespace {

TEST(ShopPricesTest, UpgradePriceDoublesUpToTheCap) {
    const std::int64_t shown[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    std::int64_t allTen = 0;
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(UpgradePrice(level), shown[level]) << level;
        if (level < 10) allTen += UpgradePrice(level);
    }
    EXPECT_EQ(allTen, 511500);
    // Stored levels far out of range neither shift past 64 bits nor go below the first price.
    for (int level : {11, 31, 62, 1000, INT_MAX}) EXPECT_EQ(UpgradePrice(level), 256000) << level;
    for (int level : {-1, -5, INT_MIN}) EXPECT_EQ(UpgradePrice(level), 250) << level;
}

TEST(ShopPricesTest, CataloguePriceRoundsHalvesToEvenAndNeverGoesNegative) {
    const std::pair<float, std::int64_t> cases[] = {
        {12000.0f, 12000}, {12000.5f, 12000}, {12001.5f, 12002}, {0.4f, 0}, {-3.0f, 0}, {3e12f, INT_MAX},
    };
    for (const auto& [cost, price] : cases) EXPECT_EQ(CataloguePrice(cost), price) << cost;
}

TEST(ShopPricesTest, PurchaseOutcomes) {
    struct Case {
        int coins;
        std::int64_t price;
        int count, cap;
        PurchaseResult result;
        int coinsAfter, countAfter;
    };
    using R = PurchaseResult;
    const Case cases[] = {
        {500, 500, 0, 10, R::bought, 0, 1},             // exactly the price
        {499, 500, 0, 10, R::notEnough, 499, 0},        // one coin short
        {256000, 256000, 9, 10, R::bought, 0, 10},      // the last level
        {1000000, 256000, 10, 10, R::atCap, 1000000, 10},
        {100, 500, 7, 7, R::notEnough, 100, 7},         // the coins are checked before the cap
        {5000, 1500, 7, 7, R::atCap, 5000, 7},
        {5000, 1500, 6, 7, R::bought, 3500, 7},
        {INT_MAX, 1000, 9998, 9999, R::bought, INT_MAX - 1000, 9999},
        {INT_MAX, 1000, INT_MAX, -1, R::atCap, INT_MAX, INT_MAX},  // no cap, yet the count cannot wrap
        {INT_MAX, INT_MAX, 0, -1, R::bought, 0, 1},
        {1000, std::int64_t{INT_MAX} + 1, 0, -1, R::notEnough, 1000, 0},
        {-20, 0, 0, -1, R::notEnough, -20, 0},          // a negative stock buys nothing, not even for free
        {1000, -5, 0, -1, R::notEnough, 1000, 0},        // nor does a negative price pay out
    };
    for (const Case& c : cases) {
        const Purchase p = BuyOne(c.coins, c.price, c.count, c.cap);
        EXPECT_EQ(p.result, c.result) << c.coins << " " << c.price << " " << c.count << "/" << c.cap;
        EXPECT_EQ(p.coins, c.coinsAfter) << c.coins << " " << c.price;
        EXPECT_EQ(p.count, c.countAfter) << c.coins << " " << c.price;
    }
}

}  // namespace
}  // namespace lw
