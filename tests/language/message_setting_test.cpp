// The sensitivity slider's position as the stored whole number: halves go to
// the even neighbour, and a float's noise does not turn a half into more.
#include "game/language/message_setting.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(SensitivityFromSlider, HalvesGoToEvenAndFloatNoiseIsIgnored) {
    const struct {
        float slider;
        int stored;
    } cases[] = {
        {0.6f, 60}, {0.605f, 60}, {0.615f, 62}, {0.625f, 62}, {0.6049f, 60}, {0.6051f, 61},
        {0.0f, 0},  {1.0f, 100},  {0.005f, 0},  {0.015f, 2},  {0.333f, 33},
    };
    for (const auto& c : cases) EXPECT_EQ(SensitivityFromSlider(c.slider), c.stored) << c.slider;
}

}  // namespace
}  // namespace lw
