// Grouping scene draws into instanced calls: which draws share a call and
// in what order the calls and their instances go out.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/render/draw_batches.h"

namespace lw {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct In {
    float distance;
    std::uint32_t mesh;
    bool mirrored = false;
};

// The draws' indices call by call, e.g. "2 0|1".
std::string Calls(const std::vector<SortedDraw>& draws, const std::vector<DrawRun>& runs) {
    std::string out;
    for (const DrawRun& run : runs) {
        if (!out.empty()) out += "|";
        for (std::size_t k = 0; k < run.count; ++k) {
            if (k) out += " ";
            out += std::to_string(draws[run.first + k].index);
        }
    }
    return out;
}

std::vector<SortedDraw> Draws(const std::vector<In>& in) {
    std::vector<SortedDraw> draws;
    for (std::size_t i = 0; i < in.size(); ++i)
        draws.push_back({in[i].distance, BatchKey{MeshHandle{in[i].mesh, 1}, {}, false, in[i].mirrored}, i});
    return draws;
}

TEST(DrawBatcherTest, OpaqueDrawsOfOneMeshShareACallPlacedAtTheNearest) {
    struct Case {
        const char* what;
        std::vector<In> draws;
        std::size_t maxPerCall;
        const char* calls;
    };
    const Case cases[] = {
        {"nothing", {}, 64, ""},
        {"one draw", {{5, 1}}, 64, "0"},
        {"coins among other meshes", {{30, 7}, {10, 7}, {20, 8}, {40, 7}, {15, 9}}, 64, "1 0 3|4|2"},
        {"nearest first within a call", {{9, 1}, {3, 1}, {6, 1}}, 64, "1 2 0"},
        {"a full call starts another", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 2, "0 1|2 3|4"},
        {"a mirrored copy winds the other way", {{1, 1}, {2, 1, true}, {3, 1}}, 64, "0 2|1"},
        {"ties keep the listed order", {{5, 2}, {5, 1}, {5, 2}}, 64, "0 2|1"},
        {"a broken distance goes last", {{kNaN, 1}, {5, 2}, {7, 1}}, 64, "1|2 0"},
    };
    DrawBatcher batcher;
    for (const Case& c : cases) {
        std::vector<SortedDraw> draws = Draws(c.draws);
        std::vector<DrawRun> runs;
        batcher.Opaque(draws, c.maxPerCall, runs);
        EXPECT_EQ(Calls(draws, runs), c.calls) << c.what;
    }
}

// Opaque draws go out by the far side of their bounds, so what stands on a
// chunk of track hides the chunk's bed and walls before they are shaded.
TEST(DrawBatcherTest, WhatStandsInABigMeshGoesOutBeforeIt) {
    struct Placed {
        const char* what;
        float depth;  // ahead of the eye
        float reach;  // of its bounds beyond the centre
    };
    const Placed placed[] = {
        {"sky", 330, 270}, {"chunk", 20, 33}, {"train on it", 30, 6}, {"coin", 10, 0.5f}, {"next chunk", 60, 33},
    };
    std::vector<SortedDraw> draws;
    for (std::size_t i = 0; i < std::size(placed); ++i)
        draws.push_back({OpaqueDistance({0, 0, placed[i].depth}, placed[i].reach, Vec3(0.0f)),
                         BatchKey{MeshHandle{std::uint32_t(i), 1}, {}, false, false}, i});
    std::vector<DrawRun> runs;
    DrawBatcher().Opaque(draws, 64, runs);
    std::string order;
    for (const SortedDraw& d : draws) order += std::string(order.empty() ? "" : ", ") + placed[d.index].what;
    EXPECT_EQ(order, "coin, train on it, chunk, next chunk, sky");
}

// Blending depends on the order: only neighbours in far-to-near order merge.
TEST(DrawBatcherTest, BlendedDrawsGoFarToNearAndMergeOnlyNeighbours) {
    struct Case {
        const char* what;
        std::vector<In> draws;
        const char* calls;
    };
    const Case cases[] = {
        {"neighbours merge", {{10, 1}, {30, 1}, {20, 1}}, "1 2 0"},
        {"another mesh between keeps them apart", {{10, 1}, {20, 2}, {30, 1}}, "2|1|0"},
        {"ties keep the listed order", {{5, 1}, {5, 2}, {5, 1}}, "0|1|2"},
    };
    DrawBatcher batcher;
    for (const Case& c : cases) {
        std::vector<SortedDraw> draws = Draws(c.draws);
        std::vector<DrawRun> runs;
        batcher.Blended(draws, 64, runs);
        EXPECT_EQ(Calls(draws, runs), c.calls) << c.what;
    }
}

}  // namespace
}  // namespace lw
