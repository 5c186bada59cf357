// The mystery box's prize table: which roll gives which kind, how a rolled
// amount becomes the prize, the caps and the totals that must not wrap.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/progression/mystery_box_prize.h"

namespace lw {
namespace {

using M = Modules;

// Follows a prize through its steps: PrizeKindOf turns a roll into a kind, PrizeAmount turns a
// rolled float into a whole amount, RollPrize does both from a random source and the templates,
// and AddPrize puts the result into the Modules totals. The fixed steps are checked by table,
// RollPrize by counting many seeded rolls. The totals are global, so they are reset before and
// after each test.
class MysteryBoxPrize : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { ResetModules(); }
};

TEST_F(MysteryBoxPrize, RollBoundsPickTheKinds) {
    // Both ends of each band are listed: 0-39, 40-59, 60-74, 75-89 and 90-99. Their widths are the
    // percentages the seeded test expects.
    const std::pair<int, PrizeKind> cases[] = {
        {0, PrizeKind::coins},          {39, PrizeKind::coins},       {40, PrizeKind::keys},
        {59, PrizeKind::keys},          {60, PrizeKind::hoverboards}, {74, PrizeKind::hoverboards},
        {75, PrizeKind::headStarts},    {89, PrizeKind::headStarts},  {90, PrizeKind::scoreBoosters},
        {99, PrizeKind::scoreBoosters},
    };
    for (const auto& [roll, kind] : cases) EXPECT_EQ(PrizeKindOf(roll), kind) << roll;
}

TEST_F(MysteryBoxPrize, AmountsRoundHalvesToEvenAndCoinsToHundreds) {
    struct Case {
        PrizeKind kind;
        float rolled;
        int amount;
    };
    // Coins are rounded twice, to a whole number and then to hundreds, halves to even each time:
    // 149.5 becomes 150, then 1.5 hundreds become 200, while 250 is 2.5 hundreds and becomes 200.
    // Coins pay at least 100; other kinds have no minimum, so 0.5 gives 0.
    const Case cases[] = {
        {PrizeKind::coins, 0.0f, 100},     // a (0, 0) template still pays 100
        {PrizeKind::coins, 99.0f, 100},    {PrizeKind::coins, 149.0f, 100}, {PrizeKind::coins, 150.0f, 200},
        {PrizeKind::coins, 250.0f, 200},   {PrizeKind::coins, 251.0f, 300}, {PrizeKind::coins, 149.5f, 200},
        {PrizeKind::coins, 1049.0f, 1000}, {PrizeKind::keys, 2.5f, 2},      {PrizeKind::keys, 3.5f, 4},
        {PrizeKind::hoverboards, 1.49f, 1}, {PrizeKind::scoreBoosters, 0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PrizeAmount(c.kind, c.rolled), c.amount) << c.rolled;
}

TEST_F(MysteryBoxPrize, SeededRollsFollowTheOddsAndTheTemplateRanges) {
    const std::vector<ItemBonusInformation> templates = {
        {0, 0, Vec2(100.0f, 1000.0f), "iconCoin"}, {1, 1, Vec2(1.0f, 3.0f), "iconKey"},
        {2, 2, Vec2(1.0f, 3.0f), "iconHoverboard"}, {3, 3, Vec2(1.0f, 2.0f), "iconHeadStart"},
        {4, 4, Vec2(1.0f, 2.0f), "iconScoreBooster"},
    };
    Random random(12345);
    std::array<int, kPrizeKinds> seen{};
    constexpr int kRolls = 20000;
    for (int i = 0; i < kRolls; ++i) {
        const Prize prize = RollPrize(random, templates);
        const auto k = static_cast<std::size_t>(prize.kind);
        ++seen[k];
        // The kind's number is the index into the templates, so their order must match PrizeKind.
        const Vec2 range = templates[k].valueItem;
        if (prize.kind == PrizeKind::coins) {
            EXPECT_EQ(prize.amount % 100, 0);
            EXPECT_GE(prize.amount, 100);
            EXPECT_LE(prize.amount, 1000);
        } else {
            // The bounds are whole numbers, so rounding cannot carry an amount outside them.
            EXPECT_GE(prize.amount, int(range.x));
            EXPECT_LE(prize.amount, int(range.y));
        }
    }
    const int percent[] = {40, 20, 15, 15, 10};
    // For the 40 percent kind, chance spreads the share by about 0.35 points over 20000 rolls, so
    // 1.5 leaves ample room.
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k] * 100.0 / kRolls, percent[k], 1.5) << k;
    // A template list that is short gives nothing rather than reading past it.
    Random again(7);
    for (int i = 0; i < 200; ++i) {
        const Prize prize = RollPrize(again, {});
        EXPECT_EQ(prize.amount, prize.kind == PrizeKind::coins ? 100 : 0);
    }
}

TEST_F(MysteryBoxPrize, AddingCapsTheStocksAndNeverWraps) {
    struct Case {
        Prize prize;
        int before;
        int after;
        int* stock;
    };
    const int kMax = std::numeric_limits<int>::max();
    // Score boosters stop at 7, head starts at 10 (9 + 3 gives 10, not 12) and hoverboards at
    // 9999. Coins and keys stop at the largest int, where a plain sum would overflow.
    const Case cases[] = {
        {{PrizeKind::scoreBoosters, 2}, 7, 7, &M::totalScoreBooster},
        {{PrizeKind::scoreBoosters, 2}, 6, 7, &M::totalScoreBooster},
        {{PrizeKind::headStarts, 3}, 9, 10, &M::totalHeadStart},
        {{PrizeKind::hoverboards, 2}, 9998, 9999, &M::totalSkis},
        {{PrizeKind::hoverboards, 2}, 3, 5, &M::totalSkis},
        {{PrizeKind::coins, 500}, kMax - 100, kMax, &M::totalCoin},
        {{PrizeKind::keys, 3}, kMax - 1, kMax, &M::totalKey},
        {{PrizeKind::keys, 3}, 10, 13, &M::totalKey},
    };
    for (const Case& c : cases) {
        *c.stock = c.before;
        AddPrize(c.prize);
        EXPECT_EQ(*c.stock, c.after) << static_cast<int>(c.prize.kind) << " from " << c.before;
    }
}

}  // namespace
}  // namespace lw
