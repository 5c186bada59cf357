// Shaping results kept per (text, font, size, markup switch), looked up by
// string view so a hit allocates nothing. Texts of digits alone (scores and
// counters, new every frame) are put together from each digit's shape.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/shaper.h"

namespace lw {

class ShapeCache {
public:
    // A full cache is emptied at once: texts that change every frame (a score)
    // then cannot grow it without bound, and the steady set refills quickly.
    static constexpr std::size_t kMaxEntries = 1024;

    // The reference stays valid until the next call.
    const ShapedText& Get(const FontLibrary& fonts, std::string_view text, FontId font, int pixelSize, bool markup);

private:
    // The ten digits' shapes at one font and size, and whether texts of digits
    // shape as their digits one by one do: no kerning or ligature joins two.
    struct DigitShapes {
        FontId font;
        int pixelSize;
        bool compose = false;
        std::array<ShapedText, 10> digits;
    };
    const DigitShapes& DigitsOf(const FontLibrary& fonts, FontId font, int pixelSize);

    struct KeyView {
        std::string_view text;
        FontId font;
        int pixelSize;
        bool markup;
        friend bool operator==(const KeyView&, const KeyView&) = default;
    };
    struct Key {
        std::string text;
        FontId font;
        int pixelSize;
        bool markup;
        KeyView View() const { return {text, font, pixelSize, markup}; }
    };
    static KeyView View(const KeyView& k) { return k; }
    static KeyView View(const Key& k) { return k.View(); }
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(k.View()); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(const auto& a, const auto& b) const { return View(a) == View(b); }
    };

    std::unordered_map<Key, ShapedText, Hash, Equal> entries_;
    std::vector<DigitShapes> digitShapes_;
    ShapedText composed_;  // the last text put together from digits
};

}  // namespace lw
