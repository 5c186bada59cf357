// 2D overlay geometry: quad texture mapping, radial fills and the grouping
// of texture runs into draw batches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/overlay.h"

namespace lw {
namespace {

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
    EXPECT_EQ(o.Runs()[1].firstIndex, 12u);
    EXPECT_EQ(o.Runs()[2].firstIndex, o.Runs()[1].firstIndex + o.Runs()[1].indexCount);
}

std::vector<OverlayRun> RunsOf(std::initializer_list<std::uint32_t> textureIds) {
    std::vector<OverlayRun> runs;
    std::uint32_t first = 0;
    for (std::uint32_t id : textureIds) {
        runs.push_back({TextureHandle{id, 1}, first, 6});
        first += 6;
    }
    return runs;
}

TEST(GroupRunsTest, FewDrawCallsWithoutReordering) {
    struct Case {
        const char* what;
        std::vector<OverlayRun> runs;
        std::vector<std::size_t> batchSizes;  // runs per batch, in order
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"images and text interleaved", RunsOf({1, 2, 1, 2, 1, 2, 3, 1}), {8}},
        {"eight textures fit one call", RunsOf({1, 2, 3, 4, 5, 6, 7, 8, 1}), {9}},
        {"a ninth texture starts a new call", RunsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 1}), {8, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<OverlayBatch> batches = GroupRuns(c.runs, 8);
        ASSERT_EQ(batches.size(), c.batchSizes.size()) << c.what;
        std::size_t next = 0;
        for (std::size_t i = 0; i < batches.size(); ++i) {
            const OverlayBatch& b = batches[i];
            EXPECT_EQ(b.firstRun, next) << c.what << ": batches must follow submission order";
            EXPECT_EQ(b.runCount, c.batchSizes[i]) << c.what;
            EXPECT_LE(b.textures.size(), 8u);
            for (std::size_t k = 0; k < b.runCount; ++k)
                EXPECT_EQ(b.textures[static_cast<std::size_t>(b.runUnits[k])], c.runs[b.firstRun + k].texture)
                    << c.what << ": run " << b.firstRun + k << " samples the wrong unit";
            next += b.runCount;
        }
    }
}

}  // namespace
}  // namespace lw
