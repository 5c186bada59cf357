// Itemisation and shaping. Each paragraph gets its bidi levels from FriBidi;
// a run ends wherever the level, the script or the drawing face changes, and
// the face is chosen per cluster from the font's fallback chain.
#include "engine/text/shaper.h"

#include "engine/text/font_face.h"

#include <hb.h>

#include <algorithm>
#include <string_view>

namespace lw {
namespace {

// Turns marked text into positioned glyphs plus per-char data for line breaking. Shape sizes the
// output arrays, then hands each paragraph to ParagraphShaper, which resolves bidi levels, scripts
// and faces, cuts runs where one of them changes and has HarfBuzz shape each run. The glyphs'
// cluster values tie results back to chars: they collect advances there and show which chars
// vanished into a ligature. MarkBreaks runs last because it needs the final cluster starts. All
// indices count codepoints of the whole text, not of a paragraph.
bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }

// Ideographs, kana and hangul: a line may break between any two of them.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0x1100 && c <= 0x11FF);
}

// Closing punctuation and small kana must not start a line; opening brackets
// must not end one.
bool MayNotStartLine(char32_t c) {
    constexpr std::u32string_view kChars =
        U"、。，．・：；？！ー）」』】〉》〕ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!),.:;?]}";
    return kChars.find(c) != std::u32string_view::npos;
}
bool MayNotEndLine(char32_t c) {
    constexpr std::u32string_view kChars = U"（「『【〈《〔([{";
    return kChars.find(c) != std::u32string_view::npos;
}

// Marks and joiners belong to the cluster of the char before them.
bool ExtendsCluster(hb_unicode_funcs_t* unicode, char32_t c) {
    switch (hb_unicode_general_category(unicode, c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: break;
    }
    // The zero-width non-joiner and joiner are format characters, not marks, so the category
    // switch does not catch them.
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Chars of these scripts, such as spaces, digits and common punctuation, take the script of the
// text around them instead of starting a run of their own.
bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Shapes paragraphs one after another with a single HarfBuzz buffer. It keeps references to the
// text and the output, so both must outlive it, and the output's per-char arrays must already have
// the text's length because they are written by index. The font's chain must hold at least one
// face.
class ParagraphShaper {
public:
    ParagraphShaper(const FontLibrary& fonts, FontId font, int pixelSize, const std::u32string& text, ShapedText& out)
        : fonts_(fonts), chain_(fonts.Chain(font)), pixelSize_(pixelSize), text_(text), out_(out),
          unicode_(hb_unicode_funcs_get_default()), buffer_(hb_buffer_create()) {
        const std::string& language = fonts.Language(font);
        // The -1 tells HarfBuzz that the tag is null-terminated.
        language_ = language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(language.c_str(), -1);
    }
    ~ParagraphShaper() { hb_buffer_destroy(buffer_); }
    ParagraphShaper(const ParagraphShaper&) = delete;
    ParagraphShaper& operator=(const ParagraphShaper&) = delete;

    void Shape(std::uint32_t begin, std::uint32_t end) {
        if (begin == end) return;
        ResolveLevels(begin, end);
        ResolveScriptsAndFaces(begin, end);
        std::uint32_t runBegin = begin;
        // i runs up to `end` itself so that the last run is closed; testing i == end first keeps
        // the array reads inside the paragraph. "abc" plus a space and two ideographs gives the
        // runs [0, 4) and [4, 6), as the space takes the Latin script, provided one face covers
        // the Latin part.
        for (std::uint32_t i = begin + 1; i <= end; ++i) {
            if (i == end || out_.levels[i] != out_.levels[runBegin] || scripts_[i] != scripts_[runBegin] ||
                faces_[i] != faces_[runBegin]) {
                ShapeRun(begin, end, runBegin, i);
                runBegin = i;
            }
        }
    }

private:
    void ResolveLevels(std::uint32_t begin, std::uint32_t end) {
        const auto length = static_cast<FriBidiStrIndex>(end - begin);
        const auto* codes = reinterpret_cast<const FriBidiChar*>(text_.data() + begin);
        fribidi_get_bidi_types(codes, length, out_.bidiTypes.data() + begin);
        std::vector<FriBidiBracketType> brackets(length);
        fribidi_get_bracket_types(codes, length, out_.bidiTypes.data() + begin, brackets.data());
        FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong char
        // FriBidi returns the highest level plus one, so 0 means failure; the paragraph is then
        // laid out left to right at level 0.
        if (fribidi_get_par_embedding_levels_ex(out_.bidiTypes.data() + begin, brackets.data(), length, &direction,
                                                out_.levels.data() + begin) == 0) {
            std::fill(out_.levels.begin() + begin, out_.levels.begin() + end, FriBidiLevel{0});
            direction = FRIBIDI_PAR_LTR;
        }
        for (std::uint32_t i = begin; i < end; ++i) out_.chars[i].rtlParagraph = FRIBIDI_IS_RTL(direction);
    }

    // Chain order is priority: a later face is used only for chars that the ones before it lack.
    FaceId FirstCovering(char32_t c) const {
        for (FaceId face : chain_) {
            if (fonts_.Face(face).HasChar(c)) return face;
        }
        return chain_.front();  // draws .notdef, which at least shows something is missing
    }

    void ResolveScriptsAndFaces(std::uint32_t begin, std::uint32_t end) {
        // Sized for the whole text, though only this paragraph is filled in, so that text indices
        // work here unchanged.
        scripts_.assign(text_.size(), HB_SCRIPT_COMMON);
        faces_.assign(text_.size(), chain_.front());
        hb_script_t current = HB_SCRIPT_COMMON;
        // Looks ahead for the first real script, so that leading neutral chars join what follows:
        // in "(abc" the bracket becomes Latin and does not split off a run.
        for (std::uint32_t i = begin; i < end; ++i) {
            const hb_script_t s = hb_unicode_script(unicode_, text_[i]);
            if (!IsNeutralScript(s)) {
                current = s;
                break;
            }
        }
        for (std::uint32_t i = begin; i < end; ++i) {
            const char32_t c = text_[i];
            const hb_script_t own = hb_unicode_script(unicode_, c);
            if (!IsNeutralScript(own)) current = own;
            scripts_[i] = current;

            const bool hasPrevious = i > begin;
            const FaceId previous = hasPrevious ? faces_[i - 1] : chain_.front();
            // A mark takes its base's face even if that face lacks it, since a change of face
            // would end the run and part the mark from its base.
            if (hasPrevious && ExtendsCluster(unicode_, c)) {
                faces_[i] = previous;
                out_.chars[i].clusterStart = false;
            } else if (hasPrevious && IsNeutralScript(own) && fonts_.Face(previous).HasChar(c)) {
                faces_[i] = previous;  // spaces and punctuation stay with their neighbours
            } else {
                faces_[i] = FirstCovering(c);
            }
        }
    }

    void ShapeRun(std::uint32_t parBegin, std::uint32_t parEnd, std::uint32_t begin, std::uint32_t end) {
        const FontFace& face = fonts_.Face(faces_[begin]);
        // The HarfBuzz font belongs to the face and is shared by all sizes, so the scale is set
        // again for each run. Units are 1/64 pixel: an x_advance of 640 comes out below as 10
        // pixels.
        hb_font_set_scale(face.hb, pixelSize_ * 64, pixelSize_ * 64);
        hb_buffer_clear_contents(buffer_);
        // The whole paragraph is context, so joining looks across run edges.
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text_.data() + parBegin),
                            static_cast<int>(parEnd - parBegin), begin - parBegin, static_cast<int>(end - begin));
        // Odd bidi levels read right to left. HarfBuzz then returns the glyphs in visual order, so
        // cluster values fall along the run and glyph order is not char order.
        hb_buffer_set_direction(buffer_, (out_.levels[begin] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, scripts_[begin]);
        hb_buffer_set_language(buffer_, language_);
        hb_shape(face.hb, buffer_, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        ShapedRun run{begin, end, static_cast<std::uint32_t>(out_.glyphs.size()), 0};
        for (unsigned g = 0; g < count; ++g) {
            // HarfBuzz counts clusters from the start of the paragraph it was given: cluster 3 in
            // a paragraph that begins at 10 is char 13 of the text.
            const std::uint32_t cluster = infos[g].cluster + parBegin;
            ShapedGlyph glyph{faces_[begin], infos[g].codepoint, cluster, positions[g].x_advance / 64.0f,
                              positions[g].x_offset / 64.0f, positions[g].y_offset / 64.0f};
            // Several glyphs can share a cluster, such as a base and its mark, so their advances
            // are summed on the cluster's first char.
            out_.chars[cluster].advance += glyph.advance;
            out_.glyphs.push_back(glyph);
        }
        run.glyphEnd = static_cast<std::uint32_t>(out_.glyphs.size());
        out_.runs.push_back(run);
    }

    const FontLibrary& fonts_;
    std::span<const FaceId> chain_;
    int pixelSize_;
    const std::u32string& text_;
    ShapedText& out_;
    hb_unicode_funcs_t* unicode_;
    hb_buffer_t* buffer_;
    hb_language_t language_;
    std::vector<hb_script_t> scripts_;
    std::vector<FaceId> faces_;
};

// Clusters other than their first char carry no advance; a ligature's inner
// chars must not be break points either.
void MarkBreaks(const std::u32string& text, ShapedText& out) {
    const auto n = static_cast<std::uint32_t>(text.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        ShapedChar& c = out.chars[i];
        // A space permits a break even before closing punctuation or another space; the rules
        // below are for text without spaces.
        if (c.space) {
            c.breakAfter = true;
            continue;
        }
        // No break is marked at the end of the text, inside a cluster or before a '\n', which ends
        // the line anyway.
        if (i + 1 >= n || !out.chars[i + 1].clusterStart || out.chars[i + 1].lineBreak) continue;
        const char32_t here = text[i], next = text[i + 1];
        // One CJK neighbour is enough, so a line may break between "a" and "字", but not between
        // "字" and "。". Before a space no break is marked, since the space offers its own.
        c.breakAfter = (IsCjk(here) || IsCjk(next)) && !MayNotStartLine(next) && !MayNotEndLine(here) &&
                       !IsSpace(next);
    }
}

// Fonts have no drawable glyph for control chars: a tab shows as a space, the
// others as nothing, instead of as .notdef boxes.
std::u32string WithoutControls(std::u32string text) {
    // Chars are replaced one for one and not removed, because the colour spans index the text by
    // position.
    for (char32_t& c : text) {
        if (c == '\t') {
            c = ' ';
        } else if ((c < 0x20 && c != '\n') || c == 0x7F) {
            // U+200B is the zero-width space, which HarfBuzz treats as invisible.
            c = 0x200B;
        }
    }
    return text;
}

}  // namespace

// The result has one entry in chars, bidiTypes and levels for each codepoint of the marked text,
// '\n' included, while glyphs and runs cover only the text between line feeds.
ShapedText Shape(const FontLibrary& fonts, FontId font, int pixelSize, const MarkedText& marked) {
    const std::u32string text = WithoutControls(marked.text);
    ShapedText out;
    out.chars.resize(text.size());
    out.bidiTypes.resize(text.size());
    out.levels.resize(text.size());
    for (const ColorSpan& span : marked.spans) {
        for (std::size_t i = span.begin; i < span.end && i < text.size(); ++i) {
            out.chars[i].hasColor = true;
            out.chars[i].color = span.color;
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.chars[i].space = IsSpace(text[i]);
        out.chars[i].lineBreak = text[i] == '\n';
    }

    ParagraphShaper shaper(fonts, font, pixelSize, text, out);
    std::uint32_t begin = 0;
    // Going one past the last char closes a paragraph that has no '\n' behind it: "a\nb" is shaped
    // as [0, 1) and [2, 3). Empty paragraphs add no run.
    for (std::uint32_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            shaper.Shape(begin, i);
            begin = i + 1;
        }
    }
    // Hidden clusters (a ligature's later chars) surface as chars that got no glyph.
    std::vector<bool> startsGlyph(text.size(), false);
    for (const ShapedGlyph& g : out.glyphs) startsGlyph[g.cluster] = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // If "fi" becomes one glyph at cluster 0, char 1 has none and stops being a cluster start,
        // so no line is cut inside the ligature. A '\n' is exempt because it is not shaped at all.
        if (!startsGlyph[i] && !out.chars[i].lineBreak) out.chars[i].clusterStart = false;
    }
    MarkBreaks(text, out);

    // Line metrics come from the chain's first face whichever faces drew the text, so fallback
    // glyphs do not change the line height. The scale is set again because this face may have
    // drawn no run here and still carry another size.
    hb_font_t* first = fonts.Face(fonts.Chain(font).front()).hb;
    hb_font_set_scale(first, pixelSize * 64, pixelSize * 64);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(first, &extents);
    out.ascender = extents.ascender / 64.0f;
    out.descender = extents.descender / 64.0f;
    out.lineGap = extents.line_gap / 64.0f;
    return out;
}

}  // namespace lw
