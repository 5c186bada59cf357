// Text layout for the interface: shapes a UTF-8 string at a pixel size into
// positioned glyph quads over the glyph atlas, with alignment in a box, word
// wrapping, line spacing, colour markup and an optional vertical gradient.
// Works headless: no window or GL is involved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/align.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/markup.h"

namespace lw {

struct TextStyle {
    FontId font = 0;
    int pixelSize = 16;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // The box the text is aligned in; a side of 0 takes the text's own extent.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    bool wordWrap = true;     // wrap at boxWidth (when it is above 0)
    float lineSpacing = 1.0f; // times the font's line height
    bool markup = true;       // false for untrusted text: tags are drawn as typed
    Rgba color;
    std::optional<Gradient> gradient;  // over each line's height; markup colours win
};

// Coordinates are in pixels, y up, with the origin at the box's bottom-left.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // (x0, y0) bottom-left, (x1, y1) top-right
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas UV of the same corners: v0 at y0 (the glyph's bottom)
    int page = 0;
    std::array<Rgba, 4> colors;            // bottom-left, bottom-right, top-right, top-left
    FaceId face = 0;
    std::uint32_t glyph = 0;
    std::uint32_t textIndex = 0;           // first codepoint of its cluster, in the text without tags
};

struct TextLayout {
    std::vector<GlyphQuad> quads;  // in visual order, line by line from the top
    float width = 0.0f;            // widest line
    float height = 0.0f;           // first line's ascender to last line's descender
    int lineCount = 0;
};

struct TextSize {
    float width = 0.0f, height = 0.0f;
    int lineCount = 0;
};

class TextSystem {
public:
    explicit TextSystem(FontLibrary& fonts, int atlasPageSize = 2048);
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // Rasterises glyphs it has not met before into the atlas. `out` keeps its
    // storage, so laying out texts seen before allocates nothing.
    void Layout(std::string_view text, const TextStyle& style, TextLayout& out);
    // The size Layout would measure, without touching the atlas.
    TextSize Measure(std::string_view text, const TextStyle& style);
    // The largest size from `minSize` to style.pixelSize at which the text fits
    // the style's box (sides of 0 do not constrain); `minSize` when none fits.
    int FitPixelSize(std::string_view text, const TextStyle& style, int minSize = 1);

    GlyphAtlas& Atlas() { return atlas_; }
    const GlyphAtlas& Atlas() const { return atlas_; }
    FontLibrary& Fonts() { return fonts_; }

private:
    struct Impl;

    FontLibrary& fonts_;
    GlyphAtlas atlas_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lw
