// Shelf packing: a glyph goes on the first shelf of fitting height with room
// left, else on a new shelf, else on a new page. A one-pixel gap keeps
// bilinear sampling from bleeding between neighbours.
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace lw {
namespace {

constexpr int kGap = 1;

// Shelves a little taller than the glyph are reused so that glyphs of one size
// share rows without wasting much height.
bool ShelfFits(int shelfHeight, int glyphHeight) {
    return shelfHeight >= glyphHeight && shelfHeight <= glyphHeight + glyphHeight / 4 + 2;
}

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
    std::uint64_t h = static_cast<std::uint32_t>(k.face);
    h = h * 0x9E3779B97F4A7C15ull ^ k.glyph;
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.pixelSize);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool GlyphAtlas::Place(Page& page, int width, int height, int& x, int& y) {
    for (auto& shelf : page.shelves) {
        if (ShelfFits(shelf.height, height) && shelf.used + width + kGap <= pageSize_) {
            x = shelf.used;
            y = shelf.y;
            shelf.used += width + kGap;
            return true;
        }
    }
    if (page.bottom + height + kGap > pageSize_) return false;
    page.shelves.push_back({page.bottom, height, kGap + width + kGap});
    x = kGap;
    y = page.bottom;
    page.bottom += height + kGap;
    return true;
}

const AtlasGlyph* GlyphAtlas::Insert(const GlyphKey& key, int width, int height, int pitch,
                                     const std::uint8_t* pixels, int bearingX, int bearingY) {
    if (const AtlasGlyph* known = Find(key)) return known;
    AtlasGlyph glyph{0, 0, 0, width, height, bearingX, bearingY};
    if (width <= 0 || height <= 0) {
        // Blank glyphs (spaces) take no room but are still remembered.
        glyph.width = glyph.height = 0;
        return &glyphs_.emplace(key, glyph).first->second;
    }
    if (width + 2 * kGap > pageSize_ || height + 2 * kGap > pageSize_) return nullptr;

    int x = 0, y = 0;
    int pageIndex = 0;
    while (pageIndex < PageCount() && !Place(pages_[pageIndex], width, height, x, y)) ++pageIndex;
    if (pageIndex == PageCount()) {
        Page fresh;
        fresh.pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
        fresh.bottom = kGap;
        pages_.push_back(std::move(fresh));
        Place(pages_.back(), width, height, x, y);
    }
    Page& page = pages_[pageIndex];
    for (int row = 0; row < height; ++row) {
        std::memcpy(&page.pixels[static_cast<std::size_t>(y + row) * pageSize_ + x], pixels + row * pitch,
                    static_cast<std::size_t>(width));
    }
    AtlasRect& d = page.dirty;
    d = d.Empty() ? AtlasRect{x, y, x + width, y + height}
                  : AtlasRect{std::min(d.x0, x), std::min(d.y0, y), std::max(d.x1, x + width),
                              std::max(d.y1, y + height)};
    ++version_;
    glyph.page = pageIndex;
    glyph.x = x;
    glyph.y = y;
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace lw

