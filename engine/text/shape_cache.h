// Shaping results kept per (text, font, size, markup switch), looked up by
// string view so a hit allocates nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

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
};

}  // namespace lw
