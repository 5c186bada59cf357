// The character page's rules: the button's label for each state of an
// item, what a tap buys or chooses, and the strip's one entry per step.
#include <gtest/gtest.h>

#include <climits>

#include "game/progression/hero_choice.h"

namespace lw {
namespace {

const std::vector<std::string> kOwned{"001", "004"};

TEST(HeroChoiceTest, LabelStates) {
    const struct {
        const char* code;
        const char* codeUse;
        ChoiceLabel label;
    } cases[] = {
        {"001", "001", ChoiceLabel::selected},
        {"004", "001", ChoiceLabel::unlocked},
        {"002", "001", ChoiceLabel::price},
        // A chosen code the owned list lacks (a tampered store) is still the chosen one.
        {"006", "006", ChoiceLabel::selected},
    };
    for (const auto& c : cases) EXPECT_EQ(LabelState(c.code, c.codeUse, kOwned), c.label) << c.code;
}

TEST(HeroChoiceTest, ATapBuysALockedItemWithExactlyItsPriceAndChoosesAnOwnedOneForFree) {
    const struct {
        const char* code;
        int coins;
        std::int64_t price;
        ChoiceResult result;
        int coinsAfter;
    } cases[] = {
        {"002", 12000, 12000, ChoiceResult::bought, 0},
        {"002", 11999, 12000, ChoiceResult::notEnough, 11999},
        {"004", 0, 25000, ChoiceResult::chosen, 0},
        {"001", -5, 0, ChoiceResult::chosen, -5},
        {"007", INT_MAX, 50000, ChoiceResult::bought, INT_MAX - 50000},
    };
    for (const auto& c : cases) {
        const Choice choice = ChooseItem(c.code, kOwned, c.coins, c.price);
        EXPECT_EQ(choice.result, c.result) << c.code << " with " << c.coins;
        EXPECT_EQ(choice.coins, c.coinsAfter) << c.code << " with " << c.coins;
    }
}

TEST(HeroChoiceTest, TheStripBuildsOneEntryPerStepAndRestartsFromTheStart) {
    StripBuild build;
    EXPECT_FALSE(build.Step().has_value()) << "nothing before a build";
    build.Restart(3);
    EXPECT_EQ(build.Step(), 0);
    EXPECT_EQ(build.Step(), 1);
    build.Restart(3);  // rebuilt mid-way
    for (int expected = 0; expected < 3; ++expected) EXPECT_EQ(build.Step(), expected);
    EXPECT_TRUE(build.Running()) << "the step after the last entry ends it";
    EXPECT_FALSE(build.Step().has_value());
    EXPECT_FALSE(build.Running());
    build.Restart(-2);
    EXPECT_FALSE(build.Step().has_value());
    EXPECT_FALSE(build.Running());
}

}  // namespace
}  // namespace lw
