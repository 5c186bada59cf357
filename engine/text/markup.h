// Colour markup of interface texts: "<color=#RRGGBB>", "<color=#RRGGBBAA>" or
// "<color=name>" up to "</color>", nestable. Anything malformed stays literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/colour.h"

namespace lw {

// Codepoints [begin, end) of the plain text take `color`; spans never overlap
// and are in text order.
struct ColorSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    Rgba color;
    friend bool operator==(const ColorSpan&, const ColorSpan&) = default;
};

struct MarkedText {
    std::u32string text;  // the text without its tags
    std::vector<ColorSpan> spans;
};

// With `enabled` false (untrusted text such as player names) every tag is shown
// as written. An opening tag never closed colours the rest of the text; a
// "</color>" with nothing open is shown literally.
MarkedText ParseMarkup(std::u32string_view text, bool enabled);

// "red", "green", ... (case-insensitive), or nothing for an unknown name.
std::optional<Rgba> NamedColor(std::string_view name);

}  // namespace lw
