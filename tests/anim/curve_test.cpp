// Curve sampling: linear and smooth segments, the held ends, single keys.
#include <gtest/gtest.h>

#include "engine/anim/clip.h"

namespace lw {
namespace {

// Runs Curve::Sample over a table of keys, times and expected values, then probes one curve close
// to an interior key. Every SampleCase row becomes a test of its own: the shared body builds a
// curve from the row's keys and interpolation, takes one sample and prints the row's name if it
// misses.
struct SampleCase {
    const char* name;
    Interpolation interpolation;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

class CurveSample : public testing::TestWithParam<SampleCase> {};

TEST_P(CurveSample, MatchesExpectedValue) {
    const SampleCase& c = GetParam();
    Curve curve{"", "x", c.interpolation, c.keys};
    EXPECT_NEAR(curve.Sample(c.time), c.expected, 1e-5f) << c.name << " at t=" << c.time;
}

// The slopes differ, 10 and then 20 per second, so interpolating in the wrong segment shows: at
// 1.5 the answer is 10 + 0.5 * 20 = 20.
const std::vector<Keyframe> kRamp = {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}};
const std::vector<Keyframe> kHill = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}};

INSTANTIATE_TEST_SUITE_P(
    Table, CurveSample,
    testing::Values(SampleCase{"linear inside first segment", Interpolation::Linear, kRamp, 0.25f, 2.5f},
                    SampleCase{"linear inside second segment", Interpolation::Linear, kRamp, 1.5f, 20.0f},
                    SampleCase{"linear exactly on a key", Interpolation::Linear, kRamp, 1.0f, 10.0f},
                    SampleCase{"before the first key holds it", Interpolation::Linear, kRamp, -3.0f, 0.0f},
                    SampleCase{"after the last key holds it", Interpolation::Linear, kRamp, 9.0f, 30.0f},
                    SampleCase{"single key is constant", Interpolation::Smooth, {{0.5f, 4.0f}}, 0.1f, 4.0f},
                    SampleCase{"smooth passes through keys", Interpolation::Smooth, kHill, 1.0f, 1.0f},
                    // Tangents 1 (one-sided) and 0 (Catmull-Rom) give 0.625, not the linear 0.5.
                    SampleCase{"smooth bends toward the peak", Interpolation::Smooth, kHill, 0.5f, 0.625f},
                    SampleCase{"smooth is mirror symmetric", Interpolation::Smooth, kHill, 1.5f, 0.625f},
                    SampleCase{"smooth with two keys is a line", Interpolation::Smooth,
                               {{0.0f, 2.0f}, {2.0f, 6.0f}}, 0.5f, 3.0f},
                    SampleCase{"smooth after the end holds", Interpolation::Smooth, kHill, 2.5f, 0.0f}));

TEST(CurveSample, SmoothIsContinuousAcrossKeys) {
    Curve curve{"", "x", Interpolation::Smooth, {{0.0f, 0.6f}, {0.15f, 1.06f}, {0.25f, 1.0f}}};
    // The two samples sit 1e-4 to either side of the middle key, whose neighbours are unevenly
    // spaced, 0.15 and 0.1 away. The 1e-3 tolerance leaves room for a slope of about 10 per
    // second, so only a jump or a very steep curve fails.
    float before = curve.Sample(0.15f - 1e-4f);
    float after = curve.Sample(0.15f + 1e-4f);
    EXPECT_NEAR(before, 1.06f, 1e-3f);
    EXPECT_NEAR(after, 1.06f, 1e-3f);
}

}  // namespace
}  // namespace lw
