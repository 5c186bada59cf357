// Cache misses decode, parse markup and shape; hits are a hash and a compare.
// Digit texts are assembled in a reused buffer.
#include "engine/text/shape_cache.h"

#include "engine/text/markup.h"
#include "engine/base/utf8.h"

#include <algorithm>
#include <functional>

namespace lw {
namespace {

// Serves shaped text by one of two routes. Get sends all-digit texts to DigitsOf, which on first
// use of a font and size shapes the ten digits and tests whether joining them equals real shaping;
// if so, ComposeDigits builds the result in the shared composed_ buffer, which the next such text
// overwrites. Other texts, and digits in fonts that fail the test, go through the entries_ map.
// The font library is not part of either key, so one cache must be used with one library.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ShapedText ShapeAlone(const FontLibrary& fonts, std::string_view text, FontId font, int pixelSize) {
    return Shape(fonts, font, pixelSize, ParseMarkup(DecodeUtf8(text), false));
}

// What shaping the digits together gives when no two of them interact.
void ComposeDigits(const std::array<ShapedText, 10>& digits, std::string_view text, ShapedText& out) {
    out.chars.clear();
    out.bidiTypes.clear();
    out.levels.clear();
    out.runs.clear();
    out.glyphs.clear();
    // A digit shaped alone has its glyphs at cluster 0, so adding i moves them to their place: in
    // "407" the glyphs of '7' get cluster 2.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ShapedText& digit = digits[static_cast<std::size_t>(text[i] - '0')];
        out.chars.push_back(digit.chars[0]);
        out.bidiTypes.push_back(digit.bidiTypes[0]);
        out.levels.push_back(digit.levels[0]);
        for (ShapedGlyph glyph : digit.glyphs) {
            glyph.cluster += static_cast<std::uint32_t>(i);
            out.glyphs.push_back(glyph);
        }
    }
    const auto length = static_cast<std::uint32_t>(text.size());
    // One run spans the whole text. Should real shaping split digits into several runs, the
    // comparison in DigitsOf fails and this route is not taken.
    out.runs.push_back({0, length, 0, static_cast<std::uint32_t>(out.glyphs.size())});
    out.ascender = digits[0].ascender;
    out.descender = digits[0].descender;
    out.lineGap = digits[0].lineGap;
}

}  // namespace

// Key is hashed through its view by this same function; lookup by KeyView finds stored entries
// only while both give equal hashes.
std::size_t ShapeCache::Hash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= (static_cast<std::size_t>(k.font) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    h ^= (static_cast<std::size_t>(k.pixelSize) * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(k.markup);
}

// A failed test is stored too, so the probing is not repeated for that font and size. The
// reference points into a vector and may dangle once another font or size is added.
const ShapeCache::DigitShapes& ShapeCache::DigitsOf(const FontLibrary& fonts, FontId font, int pixelSize) {
    for (const DigitShapes& known : digitShapes_)
        if (known.font == font && known.pixelSize == pixelSize) return known;
    DigitShapes& shapes = digitShapes_.emplace_back();
    shapes.font = font;
    shapes.pixelSize = pixelSize;
    for (char d = '0'; d <= '9'; ++d) shapes.digits[static_cast<std::size_t>(d - '0')] = ShapeAlone(fonts, {&d, 1}, font, pixelSize);
    // Every pair, and runs long enough for any context a font might look at.
    std::vector<std::string> probes = {"0123456789", "9876543210", "0000000", "1111111"};
    // The 100 pairs include doubles such as "11", so kerning between any two digits shows up as a
    // difference.
    for (char a = '0'; a <= '9'; ++a)
        for (char b = '0'; b <= '9'; ++b) probes.push_back({a, b});
    ShapedText composed;
    shapes.compose = std::all_of(probes.begin(), probes.end(), [&](const std::string& probe) {
        ComposeDigits(shapes.digits, probe, composed);
        return composed == ShapeAlone(fonts, probe, font, pixelSize);
    });
    return shapes;
}

const ShapedText& ShapeCache::Get(const FontLibrary& fonts, std::string_view text, FontId font, int pixelSize,
                                  bool markup) {
    // Digits cannot form a tag, so `markup` makes no difference on this route.
    if (AllDigits(text)) {
        if (const DigitShapes& shapes = DigitsOf(fonts, font, pixelSize); shapes.compose) {
            ComposeDigits(shapes.digits, text, composed_);
            return composed_;
        }
    }
    const KeyView key{text, font, pixelSize, markup};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // Clearing destroys the stored shapes, which is one reason a returned reference must not be
    // kept across calls.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    ShapedText shaped = Shape(fonts, font, pixelSize, ParseMarkup(DecodeUtf8(text), markup));
    return entries_.emplace(Key{std::string(text), font, pixelSize, markup}, std::move(shaped)).first->second;
}

}  // namespace lw
