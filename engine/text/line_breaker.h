// Splits shaped text into lines: at every '\n', and when wrapping at the last
// space or CJK break point that keeps the line inside the width.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/shaper.h"

namespace lw {

struct TextLine {
    std::uint32_t begin = 0, end = 0;  // chars, without the spaces a wrap dropped
    float width = 0.0f;
};

// `wrapWidth` of 0 or below wraps nothing. `lines` is refilled, keeping its
// storage. Returns false when a word had to be cut to stay inside the width.
bool BreakLines(const ShapedText& text, float wrapWidth, std::vector<TextLine>& lines);

}  // namespace lw
