// Greedy line filling. A word longer than the whole width is cut between
// clusters rather than drawn outside the box.
#include "engine/text/line_breaker.h"

namespace lw {
namespace {

// Fills lines greedily in one pass over the shaped chars, adding up advances and remembering the
// latest permitted break. When a visible cluster would overflow, the line is cut at that break and
// the chars after it are carried over and measured again. Finished lines go through Emit, which
// trims trailing spaces before measuring, so a stored width leaves them out.
float Width(const ShapedText& text, std::uint32_t begin, std::uint32_t end) {
    float width = 0.0f;
    for (std::uint32_t i = begin; i < end; ++i) width += text.chars[i].advance;
    return width;
}

void Emit(const ShapedText& text, std::uint32_t begin, std::uint32_t end, std::vector<TextLine>& lines) {
    while (end > begin && text.chars[end - 1].space) --end;
    lines.push_back({begin, end, Width(text, begin, end)});
}

}  // namespace

bool BreakLines(const ShapedText& text, float wrapWidth, std::vector<TextLine>& lines) {
    lines.clear();
    const auto n = static_cast<std::uint32_t>(text.chars.size());
    // Empty text gives no lines, while text ending in '\n' gets an empty last line from the final
    // Emit.
    if (n == 0) return true;
    bool wordsWhole = true;
    const bool wrap = wrapWidth > 0.0f;
    std::uint32_t lineBegin = 0;
    bool haveBreak = false;
    std::uint32_t breakAfter = 0;
    float width = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        const ShapedChar& c = text.chars[i];
        if (c.lineBreak) {
            Emit(text, lineBegin, i, lines);
            lineBegin = i + 1;
            width = 0.0f;
            haveBreak = false;
            continue;
        }
        // A space may run past the width because Emit trims it. Requiring i > lineBegin leaves a
        // cluster wider than the box on a line of its own instead of cutting an empty line.
        if (wrap && !c.space && c.clusterStart && i > lineBegin && width + c.advance > wrapWidth) {
            // With advances of 1 and a width of 5, "ab cde" overflows at 'e': the cut is 3, the
            // line keeps "ab", and "cd" carries a width of 2.
            const std::uint32_t cut = haveBreak ? breakAfter + 1 : i;
            wordsWhole = wordsWhole && haveBreak;
            Emit(text, lineBegin, cut, lines);
            lineBegin = cut;
            while (lineBegin < i && text.chars[lineBegin].space) ++lineBegin;
            width = Width(text, lineBegin, i);
            haveBreak = false;
            for (std::uint32_t k = lineBegin; k < i; ++k) {
                if (text.chars[k].breakAfter) {
                    haveBreak = true;
                    breakAfter = k;
                }
            }
        }
        width += c.advance;
        if (c.breakAfter) {
            haveBreak = true;
            breakAfter = i;
        }
    }
    Emit(text, lineBegin, n, lines);
    return wordsWhole;
}

}  // namespace lw
