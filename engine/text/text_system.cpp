// Lines to quads: each line's runs are put in visual order by FriBidi, then
// their glyphs are placed left to right on a pixel-snapped baseline. All
// per-call storage lives in reused buffers.
#include "engine/text/text_layout.h"

#include "engine/text/glyph_raster.h"
#include "engine/text/line_breaker.h"
#include "engine/text/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lw {
namespace {

// Layout, Measure and FitPixelSize start alike: the shape cache yields the shaped text and
// BreakAndMeasure splits it into lines and sizes it. Layout goes on to order each line's runs and
// turn their glyphs into quads, while the other two stop at the sizes. The lines, levels, maps and
// run order are scratch vectors in Impl that the next call overwrites, so two calls on one
// TextSystem must not overlap, and OrderRuns has to run for a line before its runOrder is read.
struct Metrics {
    float width = 0.0f, height = 0.0f, ascender = 0.0f, descender = 0.0f, lineHeight = 0.0f;
    bool wordsWhole = true;
};

// Mixed in 8-bit channels, as glyph vertices carry them.
Rgba Mix(const Color& bottomColor, const Color& topColor, float t) {
    const Rgba bottom = ToRgba(bottomColor), top = ToRgba(topColor);
    t = std::clamp(t, 0.0f, 1.0f);
    // The channels are promoted to int before subtracting, so a falling ramp works too: from 200
    // to 100 at t = 0.25 gives 200 - 25 = 175.
    auto channel = [t](std::uint8_t b, std::uint8_t a) {
        return static_cast<std::uint8_t>(std::lround(b + (a - b) * t));
    };
    return {channel(bottom.r, top.r), channel(bottom.g, top.g), channel(bottom.b, top.b), channel(bottom.a, top.a)};
}

}  // namespace

struct TextSystem::Impl {
    ShapeCache cache;
    std::vector<TextLine> lines;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiStrIndex> map;
    std::vector<FriBidiStrIndex> visualOf;
    std::vector<std::uint32_t> runOrder;

    Metrics BreakAndMeasure(const ShapedText& text, const TextStyle& style) {
        Metrics m;
        m.wordsWhole = BreakLines(text, style.wordWrap ? style.boxWidth : 0.0f, lines);
        m.ascender = text.ascender;
        m.descender = text.descender;
        m.lineHeight = (text.ascender - text.descender + text.lineGap) * style.lineSpacing;
        for (const TextLine& line : lines) m.width = std::max(m.width, line.width);
        if (!lines.empty()) {
            // Line spacing stretches the steps between baselines, not the first line. With
            // ascender 12, descender -4, gap 2 and spacing 1, a step is 18 and three lines are 16
            // + 2 * 18 = 52 high. Without lines the height stays 0.
            m.height = (text.ascender - text.descender) + static_cast<float>(lines.size() - 1) * m.lineHeight;
        }
        return m;
    }

    // Fills runOrder with the runs of `line`, leftmost first.
    void OrderRuns(const ShapedText& text, const TextLine& line) {
        runOrder.clear();
        const auto length = static_cast<FriBidiStrIndex>(line.end - line.begin);
        if (length == 0) return;
        // A copy, because FriBidi rewrites levels while reordering (white space at a line's end
        // falls back to the paragraph's level) and the cached text must stay as it was shaped.
        levels.assign(text.levels.begin() + line.begin, text.levels.begin() + line.end);
        map.resize(static_cast<std::size_t>(length));
        std::iota(map.begin(), map.end(), FriBidiStrIndex{0});
        const FriBidiParType direction = text.chars[line.begin].rtlParagraph ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        // Only the order of whole runs is taken from the map: HarfBuzz already
        // put each run's glyphs, marks included, in visual order.
        if (fribidi_reorder_line(0, text.bidiTypes.data() + line.begin, length, 0, direction, levels.data(), nullptr,
                                 map.data()) == 0) {
            std::iota(map.begin(), map.end(), FriBidiStrIndex{0});
        }
        visualOf.resize(map.size());
        // The map gives the logical index at each visual place, and this inverts it. Levels 0 0 1
        // 1 1 give the map 0 1 4 3 2, so the char at index 2 is drawn at place 4.
        for (FriBidiStrIndex v = 0; v < length; ++v) visualOf[static_cast<std::size_t>(map[v])] = v;
        for (std::uint32_t r = 0; r < text.runs.size(); ++r) {
            if (text.runs[r].charBegin < line.end && text.runs[r].charEnd > line.begin) runOrder.push_back(r);
        }
        auto firstVisual = [&](std::uint32_t r) {
            // A run that wrapped from the line above is placed by its first char on this line. In
            // a right-to-left run that is the rightmost place, which still sorts correctly because
            // runs do not interleave.
            return visualOf[std::max(text.runs[r].charBegin, line.begin) - line.begin];
        };
        std::sort(runOrder.begin(), runOrder.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return firstVisual(a) < firstVisual(b); });
    }
};

// Left and right name the start and end of a line: a right-to-left paragraph
// mirrors them, so an Arabic text sits where its reader starts.
static bool StartAligned(HAlign align, const ShapedText& text, const TextLine& line) {
    // An empty line may begin past the last char, so nothing is looked up for it and it counts as
    // left-to-right.
    const bool rtl = line.end > line.begin && text.chars[line.begin].rtlParagraph;
    return align == (rtl ? HAlign::Right : HAlign::Left);
}

TextSystem::TextSystem(FontLibrary& fonts, int atlasPageSize)
    : fonts_(fonts), atlas_(atlasPageSize), impl_(std::make_unique<Impl>()) {}

TextSystem::~TextSystem() = default;

void TextSystem::Layout(std::string_view text, const TextStyle& style, TextLayout& out) {
    out.quads.clear();
    out.width = out.height = 0.0f;
    out.lineCount = 0;
    // The output is already cleared, so a size of 0 or less leaves an empty layout and not the
    // previous one.
    if (style.pixelSize <= 0) return;
    const ShapedText& shaped = impl_->cache.Get(fonts_, text, style.font, style.pixelSize, style.markup);
    const Metrics m = impl_->BreakAndMeasure(shaped, style);
    out.width = m.width;
    out.height = m.height;
    out.lineCount = static_cast<int>(impl_->lines.size());

    const float boxWidth = style.boxWidth > 0.0f ? style.boxWidth : m.width;
    const float boxHeight = style.boxHeight > 0.0f ? style.boxHeight : m.height;
    // Height of the text's top edge above the box's bottom. A text 52 high in the middle of a box
    // 100 high gets (100 + 52) / 2 = 76, which leaves 24 free above and below.
    const float top = style.vAlign == VAlign::Top      ? boxHeight
                      : style.vAlign == VAlign::Middle ? (boxHeight + m.height) / 2.0f
                                                       : m.height;
    const float pageSize = static_cast<float>(atlas_.PageSize());

    for (std::size_t l = 0; l < impl_->lines.size(); ++l) {
        const TextLine& line = impl_->lines[l];
        const float baseline = std::round(top - m.ascender - static_cast<float>(l) * m.lineHeight);
        const float lineBottom = baseline + m.descender, lineTop = baseline + m.ascender;
        float pen = StartAligned(style.hAlign, shaped, line) ? 0.0f
                    : style.hAlign == HAlign::Center             ? (boxWidth - line.width) / 2.0f
                                                                 : boxWidth - line.width;
        pen = std::round(pen);
        impl_->OrderRuns(shaped, line);
        for (std::uint32_t r : impl_->runOrder) {
            const ShapedRun& run = shaped.runs[r];
            for (std::uint32_t g = run.glyphBegin; g < run.glyphEnd; ++g) {
                const ShapedGlyph& glyph = shaped.glyphs[g];
                // A run can span several lines; only glyphs whose cluster lies on this one are
                // drawn and move the pen.
                if (glyph.cluster < line.begin || glyph.cluster >= line.end) continue;
                const AtlasGlyph* cell = CachedGlyph(fonts_, atlas_, {glyph.face, glyph.glyph, style.pixelSize});
                if (cell && cell->width > 0) {
                    GlyphQuad q;
                    // The position is rounded per glyph while the pen keeps its fraction, so
                    // rounding errors do not add up along the line.
                    q.x0 = std::round(pen + glyph.offsetX) + static_cast<float>(cell->bearingX);
                    q.y1 = std::round(baseline + glyph.offsetY) + static_cast<float>(cell->bearingY);
                    q.x1 = q.x0 + static_cast<float>(cell->width);
                    q.y0 = q.y1 - static_cast<float>(cell->height);
                    q.u0 = static_cast<float>(cell->x) / pageSize;
                    q.u1 = static_cast<float>(cell->x + cell->width) / pageSize;
                    // Atlas rows count downwards while quads are y up, so the bottom corners take
                    // the larger v.
                    q.v0 = static_cast<float>(cell->y + cell->height) / pageSize;
                    q.v1 = static_cast<float>(cell->y) / pageSize;
                    q.page = cell->page;
                    q.face = glyph.face;
                    q.glyph = glyph.glyph;
                    q.textIndex = glyph.cluster;
                    const ShapedChar& source = shaped.chars[glyph.cluster];
                    if (source.hasColor) {
                        q.colors.fill(source.color);
                    } else if (style.gradient) {
                        const float span = lineTop - lineBottom;
                        // The ramp spans the line and not the glyph, so neighbours share one
                        // gradient; parts that reach beyond the line's height are clamped in Mix.
                        const Rgba low = Mix(style.gradient->bottom, style.gradient->top, (q.y0 - lineBottom) / span);
                        const Rgba high = Mix(style.gradient->bottom, style.gradient->top, (q.y1 - lineBottom) / span);
                        q.colors = {low, low, high, high};
                    } else {
                        q.colors.fill(style.color);
                    }
                    out.quads.push_back(q);
                }
                // The pen moves even when no quad was made, so spaces and glyphs without an atlas
                // cell keep their width.
                pen += glyph.advance;
            }
        }
    }
}

TextSize TextSystem::Measure(std::string_view text, const TextStyle& style) {
    if (style.pixelSize <= 0) return {};
    const ShapedText& shaped = impl_->cache.Get(fonts_, text, style.font, style.pixelSize, style.markup);
    const Metrics m = impl_->BreakAndMeasure(shaped, style);
    return {m.width, m.height, static_cast<int>(impl_->lines.size())};
}

int TextSystem::FitPixelSize(std::string_view text, const TextStyle& style, int minSize) {
    constexpr float kTolerance = 0.01f;
    auto fits = [&](int size) {
        TextStyle probe = style;
        probe.pixelSize = size;
        const ShapedText& shaped = impl_->cache.Get(fonts_, text, style.font, size, style.markup);
        const Metrics m = impl_->BreakAndMeasure(shaped, probe);
        return m.wordsWhole && (style.boxWidth <= 0.0f || m.width <= style.boxWidth + kTolerance) &&
               (style.boxHeight <= 0.0f || m.height <= style.boxHeight + kTolerance);
    };
    minSize = std::max(minSize, 1);
    // Fitting shrinks with the size, so the largest fitting size is found by bisection.
    int low = minSize, high = style.pixelSize;
    // The loop relies on low being a size that fits, so that is settled first. This also covers a
    // minimum above the style's size.
    if (high < low || !fits(low)) return minSize;
    while (low < high) {
        // Rounded up so that low still moves when the two are neighbours; rounding down would loop
        // forever. From 10 to 17 with 13 the largest fit, 14 fails, 12 fits and 13 fits.
        const int mid = low + (high - low + 1) / 2;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace lw
