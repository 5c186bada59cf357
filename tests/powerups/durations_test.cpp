// The duration rule of the timed power-ups: each kind's range widened by its
// own upgrade level, and the panel's draw of a whole number of seconds in
// that range, counted in physics steps.
#include <set>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/runner/panel_show_use_item.h"

namespace lw::test {
namespace {

using M = Modules;

struct DurationCase {
    TypeItems item;
    // Points at the static level that belongs to the item, so the loop can raise and clear it
    // without a switch.
    int* level;
    int upgrade;
    Vec2 range;
};

// The levels are static and outlive a test, so they are reset both before and after each one.
class Durations : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { ResetModules(); }
};

TEST_F(Durations, EachPowerUpWidensItsRangeByItsOwnLevel) {
    // Ten levels add 30 seconds to both ends, so {5, 10} becomes {35, 40}. The hoverboard starts
    // from {10, 12} instead.
    const DurationCase cases[] = {
        {TypeItems::sneaker, &M::levelUpgradePower, 0, {5, 10}},
        {TypeItems::sneaker, &M::levelUpgradePower, 10, {35, 40}},
        {TypeItems::magnet, &M::levelUpgradeMagnet, 0, {5, 10}},
        {TypeItems::magnet, &M::levelUpgradeMagnet, 10, {35, 40}},
        {TypeItems::jetpack, &M::levelUpgradeRocket, 0, {5, 10}},
        {TypeItems::jetpack, &M::levelUpgradeRocket, 10, {35, 40}},
        {TypeItems::xpoint, &M::levelUpgradeXPoint, 0, {5, 10}},
        {TypeItems::xpoint, &M::levelUpgradeXPoint, 10, {35, 40}},
        {TypeItems::hoverbike, &M::levelUpgradeCable, 0, {5, 10}},
        {TypeItems::hoverbike, &M::levelUpgradeCable, 10, {35, 40}},
        {TypeItems::hoverboard, &M::levelUpgradeSkis, 0, {10, 12}},
        {TypeItems::hoverboard, &M::levelUpgradeSkis, 10, {40, 42}},
    };
    for (const auto& c : cases) {
        // Clears the sevens that the previous case left in the levels.
        ResetModules();
        *c.level = c.upgrade;
        EXPECT_EQ(M::GetTimeItemUse(c.item), c.range)
            << "item " << int(c.item) << " at level " << c.upgrade;
        // Another power-up's level must not leak into this one.
        M::levelUpgradePower = M::levelUpgradeMagnet = M::levelUpgradeRocket = 7;
        M::levelUpgradeXPoint = M::levelUpgradeCable = M::levelUpgradeSkis = 7;
        *c.level = 0;
        // With its own level back at 0 the item must give its base range: {35, 40} less 10 levels
        // is {5, 10}. A leak from another level would add seven levels' worth.
        EXPECT_EQ(M::GetTimeItemUse(c.item), c.range - Vec2(float(c.upgrade) * M::timeAddPerLevel))
            << "item " << int(c.item) << " with only the other levels raised";
    }
}

TEST_F(Durations, PanelDrawsWholeSecondsWithinTheRangeAsPhysicsSteps) {
    World world(11);
    GameObject& object = world.Create("Panel");
    auto& panel = object.AddBehaviour<PanelShowUseItem>();
    const Vec2 ranges[] = {{5, 10}, {35, 40}, {10, 12}, {40, 42}};
    for (const Vec2& range : ranges) {
        std::set<int> seconds;
        // With at most six possible values, 400 draws make it practically certain that each one
        // turns up.
        for (int draw = 0; draw < 400; ++draw) {
            // Lets the counter advance first, so the check for 0 shows that ResetTime really
            // restarts it.
            for (int step = 0; step < 17; ++step) panel.cool.Step();
            panel.ResetTime(range);
            EXPECT_EQ(panel.cool.Counted(), 0);
            EXPECT_EQ(panel.cool.Total() % 50, 0) << "a whole number of seconds at 50 steps each";
            // Back to seconds: for {5, 10} the totals lie between 250 and 500 steps.
            seconds.insert(panel.cool.Total() / 50);
        }
        EXPECT_EQ(*seconds.begin(), int(range.x)) << "the shortest duration is drawn";
        EXPECT_EQ(*seconds.rbegin(), int(range.y)) << "the longest duration is drawn";
        // Both ends are included, so {5, 10} has 10 - 5 + 1 = 6 values. Together with the smallest
        // and largest checked above, this count rules out gaps.
        EXPECT_EQ(seconds.size(), std::size_t(range.y - range.x + 1)) << "every whole second between";
    }
}

}  // namespace
}  // namespace lw::test
