// Shaping of one text at one size, before any line breaking: bidi levels from
// FriBidi, runs of one level, script and face, each shaped by HarfBuzz. The
// result is what the layout cache keeps.
#pragma once

#include <fribidi.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/markup.h"

namespace lw {

struct ShapedChar {
    float advance = 0.0f;     // all of a cluster's advance sits on its first char
    bool hasColor = false;    // from markup; otherwise the style's colour applies
    Rgba color;
    bool space = false;       // breakable white space, dropped at a wrap
    bool lineBreak = false;   // '\n', never drawn
    bool clusterStart = true;
    bool breakAfter = false;  // a wrapped line may end after this char
    bool rtlParagraph = false;
    friend bool operator==(const ShapedChar&, const ShapedChar&) = default;
};

struct ShapedRun {
    std::uint32_t charBegin = 0, charEnd = 0;
    std::uint32_t glyphBegin = 0, glyphEnd = 0;  // in visual order within the run
    friend bool operator==(const ShapedRun&, const ShapedRun&) = default;
};

struct ShapedGlyph {
    FaceId face = 0;
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;  // index of its first char
    float advance = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
    friend bool operator==(const ShapedGlyph&, const ShapedGlyph&) = default;
};

struct ShapedText {
    std::vector<ShapedChar> chars;
    std::vector<FriBidiCharType> bidiTypes;  // per char, for reordering each line
    std::vector<FriBidiLevel> levels;        // per char
    std::vector<ShapedRun> runs;             // in logical order
    std::vector<ShapedGlyph> glyphs;
    float ascender = 0.0f, descender = 0.0f, lineGap = 0.0f;  // of the font's first face
    friend bool operator==(const ShapedText&, const ShapedText&) = default;
};

ShapedText Shape(const FontLibrary& fonts, FontId font, int pixelSize, const MarkedText& text);

}  // namespace lw
