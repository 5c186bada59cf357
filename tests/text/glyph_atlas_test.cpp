// Shelf packing, paging, dirty rectangles and versions of the glyph atlas.
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace lw {
namespace {

// Checks GlyphAtlas from outside: Insert places a bitmap and returns its slot, Find looks a slot
// up, and Version and DirtyRect tell what changed until ClearDirty. Overlap decides the packing
// test with strict comparisons, so glyphs that merely touch, such as x 0 to 5 and x 5 to 15, do
// not overlap, nor do glyphs on different pages.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlasTest, PackedGlyphsNeverOverlapAndSpillToNewPages) {
    GlyphAtlas atlas(64);
    std::vector<AtlasGlyph> placed;
    const std::vector<std::uint8_t> ink(20 * 20, 200);
    for (std::uint32_t id = 0; id < 40; ++id) {
        // Widths of 5 to 20 and heights of 6 to 18 mix into 12 shapes. With the width as pitch,
        // the largest reads 360 bytes of the 400 in ink.
        const int w = 5 + static_cast<int>(id % 4) * 5, h = 6 + static_cast<int>(id % 3) * 6;
        const AtlasGlyph* g = atlas.Insert({0, id, 16}, w, h, w, ink.data(), 0, 0);
        ASSERT_NE(g, nullptr) << "glyph " << id;
        EXPECT_LE(g->x + g->width, 64);
        EXPECT_LE(g->y + g->height, 64);
        for (const AtlasGlyph& other : placed) EXPECT_FALSE(Overlap(*g, other)) << "glyph " << id;
        placed.push_back(*g);
    }
    // The 40 glyphs cover 5940 pixels and a page has 4096, so no packing could fit them on one.
    EXPECT_GT(atlas.PageCount(), 1);
}

TEST(GlyphAtlasTest, CopiesRowsAndReportsWhatChanged) {
    GlyphAtlas atlas(32);
    // Pitch wider than the glyph, as FreeType bitmaps often are.
    const std::uint8_t bitmap[] = {1, 2, 3, 99, 4, 5, 6, 99};
    const std::uint64_t before = atlas.Version();
    const AtlasGlyph* g = atlas.Insert({1, 7, 12}, 3, 2, 4, bitmap, -1, 9);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(atlas.Version(), before);
    const auto pixels = atlas.PagePixels(0);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The page is 32 wide and the bitmap pitch is 4, so a copy that took the pitch for the
            // width would bring in the padding value 99.
            EXPECT_EQ(pixels[(g->y + row) * 32 + g->x + col], bitmap[row * 4 + col]) << row << "," << col;
        }
    }
    const AtlasRect dirty = atlas.DirtyRect(0);
    EXPECT_LE(dirty.x0, g->x);
    EXPECT_LE(dirty.y0, g->y);
    EXPECT_GE(dirty.x1, g->x + 3);
    EXPECT_GE(dirty.y1, g->y + 2);
    EXPECT_EQ(g->bearingX, -1);
    EXPECT_EQ(g->bearingY, 9);

    atlas.ClearDirty(0);
    const std::uint64_t settled = atlas.Version();
    EXPECT_EQ(atlas.Insert({1, 7, 12}, 3, 2, 4, bitmap, -1, 9), g) << "a known glyph is not stored twice";
    EXPECT_EQ(atlas.Version(), settled);
    EXPECT_TRUE(atlas.DirtyRect(0).Empty());
    EXPECT_EQ(atlas.Find({1, 7, 13}), nullptr) << "another size is another glyph";
}

TEST(GlyphAtlasTest, BlankAndOversizedGlyphs) {
    GlyphAtlas atlas(16);
    // A blank glyph gets a real entry of zero width, while null means the glyph cannot be placed,
    // as with 20 pixels on a page of 16.
    const AtlasGlyph* blank = atlas.Insert({0, 3, 10}, 0, 0, 0, nullptr, 0, 0);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->width, 0);
    EXPECT_EQ(atlas.PageCount(), 0) << "a blank glyph needs no page";
    const std::vector<std::uint8_t> big(20 * 20, 1);
    EXPECT_EQ(atlas.Insert({0, 4, 90}, 20, 20, 20, big.data(), 0, 0), nullptr);
}

}  // namespace
}  // namespace lw
