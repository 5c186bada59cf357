// CPU-side 8-bit coverage atlas of rasterised glyphs, packed in shelves over
// as many square pages as needed. The renderer uploads pages itself, using the
// version and dirty rectangles to send only what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/text/font_library.h"

namespace lw {

struct GlyphKey {
    FaceId face = 0;
    std::uint32_t glyph = 0;
    int pixelSize = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

// A glyph's place in the atlas. Pixel rows run top-down: row y of the page is
// v = y / PageSize(), so the glyph's top edge is at `y`. `bearingX` is the
// bitmap's left edge right of the pen, `bearingY` its top edge above the baseline.
struct AtlasGlyph {
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;
};

// Half-open pixel rectangle [x0, x1) x [y0, y1); empty when x0 >= x1.
struct AtlasRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 2048);

    const AtlasGlyph* Find(const GlyphKey& key) const;
    // Copies a `width` x `height` bitmap (rows top-down, `pitch` bytes apart).
    // Returns nullptr when the glyph is larger than a page.
    const AtlasGlyph* Insert(const GlyphKey& key, int width, int height, int pitch,
                             const std::uint8_t* pixels, int bearingX, int bearingY);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    std::span<const std::uint8_t> PagePixels(int page) const { return pages_.at(page).pixels; }
    // Grows with every change to any page; unchanged means nothing to upload.
    std::uint64_t Version() const { return version_; }
    // What changed on `page` since its last ClearDirty.
    AtlasRect DirtyRect(int page) const { return pages_.at(page).dirty; }
    void ClearDirty(int page) { pages_.at(page).dirty = {}; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the last shelf
        AtlasRect dirty;
    };
    struct KeyHash {
        std::size_t operator()(const GlyphKey& k) const;
    };

    bool Place(Page& page, int width, int height, int& x, int& y);

    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    std::uint64_t version_ = 0;
};

}  // namespace lw
