// 2D overlay geometry: quad texture mapping, radial fills and the runs of
// one texture that each become a draw call.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/overlay.h"

namespace lw {
namespace {

// Sums the unsigned area of each triangle, so winding does not matter and a spot covered twice
// counts twice; an overlap therefore shows up as too much area. The index count must be a multiple
// of three, since the loop reads idx[t + 1] and idx[t + 2] without a check.
float Area(const Overlay& o) {
    float area = 0.0f;
    const auto& v = o.Vertices();
    const auto& idx = o.Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(OverlayTest, QuadMapsTopLeftUvToTopLeftCorner) {
    Overlay o;
    o.AddQuad({}, {10, 20, 100, 50}, Vec4(1), UvRect{{0.25f, 0.5f}, {0.75f, 1.0f}});
    ASSERT_EQ(o.Vertices().size(), 4u);
    for (const OverlayVertex& v : o.Vertices()) {
        // The rect is x, y, width, height with y at its lower edge, so the top is 20 + 50 = 70.
        // These small whole numbers are exact in a float, which makes == reliable here.
        const bool top = v.position.y == 70.0f;
        const bool left = v.position.x == 10.0f;
        EXPECT_EQ(v.uv.x, left ? 0.25f : 0.75f);
        EXPECT_EQ(v.uv.y, top ? 0.5f : 1.0f) << "y grows upward on screen but downward in images";
    }
    EXPECT_FLOAT_EQ(Area(o), 5000.0f);
}

struct FillCase {
    float fill;
    float areaFraction;  // exact where the sweep ends on a corner or an edge middle
};

TEST(OverlayTest, RadialFillCoversItsShareOfTheRect) {
    const OverlayRect rect{100, 200, 80, 40};
    // A fill of 0.125 must end on the corner even though the rect is not square: the triangle from
    // centre to top middle to corner is 40 * 20 / 2 = 400, an eighth of 80 * 40. A sweep by true
    // angle would give less. Fills above 1 and below 0 must clamp.
    const FillCase cases[] = {{0.0f, 0.0f},    {0.125f, 0.125f}, {0.25f, 0.25f}, {0.5f, 0.5f},
                              {0.75f, 0.75f}, {1.0f, 1.0f},     {1.5f, 1.0f},   {-0.2f, 0.0f}};
    for (const FillCase& c : cases) {
        Overlay o;
        o.AddRadialFill({}, rect, Vec4(1), c.fill);
        EXPECT_NEAR(Area(o), c.areaFraction * rect.width * rect.height, 1e-2f) << "fill " << c.fill;
        for (const OverlayVertex& v : o.Vertices()) {
            EXPECT_GE(v.position.x, rect.x - 1e-3f);
            EXPECT_LE(v.position.x, rect.x + rect.width + 1e-3f);
            EXPECT_GE(v.position.y, rect.y - 1e-3f);
            EXPECT_LE(v.position.y, rect.y + rect.height + 1e-3f);
        }
    }
}

TEST(OverlayTest, RadialFillGrowsSteadilyBetweenCorners) {
    // Starts below zero so that the empty fill of step 0, with area 0, still passes the strict
    // comparison.
    float previous = -1.0f;
    for (int step = 0; step <= 100; ++step) {
        Overlay o;
        o.AddRadialFill({}, {0, 0, 10, 10}, Vec4(1), static_cast<float>(step) / 100.0f);
        const float area = Area(o);
        EXPECT_GT(area, previous) << "fill " << step << "%";
        previous = area;
    }
}

TEST(OverlayTest, RadialFillStartsAtTheTopAndTurnsTheChosenWay) {
    const OverlayRect rect{0, 0, 10, 10};
    for (bool clockwise : {true, false}) {
        Overlay o;
        o.AddRadialFill({}, rect, Vec4(1), 0.25f, clockwise);
        for (const OverlayVertex& v : o.Vertices()) {
            EXPECT_GE(v.position.y, 5.0f - 1e-4f) << "a quarter stays in the top half";
            if (clockwise) {
                EXPECT_GE(v.position.x, 5.0f - 1e-4f) << "clockwise fills the top-right quarter";
            } else {
                EXPECT_LE(v.position.x, 5.0f + 1e-4f) << "counter-clockwise fills the top-left quarter";
            }
        }
    }
}

TEST(OverlayTest, ConsecutiveSameTextureShapesShareARun) {
    const TextureHandle a{1, 1}, b{2, 1};
    Overlay o;
    o.AddQuad(a, {0, 0, 1, 1}, Vec4(1));
    o.AddQuad(a, {0, 0, 1, 1}, Vec4(1));
    o.AddRadialFill(b, {0, 0, 1, 1}, Vec4(1), 0.3f);
    o.AddQuad(a, {0, 0, 1, 1}, Vec4(1));
    ASSERT_EQ(o.Runs().size(), 3u);
    EXPECT_EQ(o.Runs()[0].indexCount, 12u);
    // The first two quads take six indices each, so the fill starts at 12. Its own index count
    // depends on the sweep, so the third run is checked against the second run's end instead of a
    // fixed number.
    EXPECT_EQ(o.Runs()[1].firstIndex, 12u);
    EXPECT_EQ(o.Runs()[2].firstIndex, o.Runs()[1].firstIndex + o.Runs()[1].indexCount);
}

}  // namespace
}  // namespace lw
