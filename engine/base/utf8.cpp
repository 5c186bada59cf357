// One code point at a time, refusing every form the standard forbids.
#include "engine/base/utf8.h"

namespace lw {
namespace {

// The well-formed sequence at `at`, or 0.
std::size_t DecodeStrict(std::string_view text, std::size_t at, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        // min is the smallest value that needs this length. The bytes C0 80 decode to 0, below
        // 0x80, and are refused as overlong.
        length = 2, cp = lead & 0x1f, min = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, cp = lead & 0x0f, min = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(at + i) & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return length;
}

// Returns at least 1 while `at` is inside the text, which is what lets the loops below finish.
std::size_t ReplacingLength(std::string_view s, std::size_t at) {
    char32_t cp = 0;
    return DecodeUtf8At(s, at, cp, Utf8Malformed::Replace);
}

}  // namespace

std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& cp, Utf8Malformed policy) {
    if (at >= text.size()) return 0;
    // A failed strict decode may leave a partial value in cp. Replace overwrites it below; under
    // Reject the caller must not use it.
    if (const std::size_t length = DecodeStrict(text, at, cp)) return length;
    if (policy == Utf8Malformed::Reject) return 0;
    cp = kReplacementCharacter;
    return 1;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point consumes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    char32_t cp = 0;
    for (std::size_t at = 0; at < text.size();) {
        at += DecodeUtf8At(text, at, cp, Utf8Malformed::Replace);
        out += cp;
    }
    return out;
}

std::size_t CountCodePoints(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < s.size(); at += ReplacingLength(s, at)) ++count;
    return count;
}

// The result is a view into `s` and lives only as long as its storage.
std::string_view FirstCodePoints(std::string_view s, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < s.size(); ++n) at += ReplacingLength(s, at);
    return s.substr(0, at);
}

void EraseLastCodePoint(std::string& s) {
    if (s.empty()) return;
    // Walk forward so a malformed tail erases exactly what counting saw as one.
    std::size_t last = 0;
    // With "a" followed by the cut-off bytes E2 82, `last` goes 0, 1, 2, so only the final byte is
    // erased.
    for (std::size_t at = 0; at < s.size(); at += ReplacingLength(s, at)) last = at;
    s.erase(last);
}

}  // namespace lw
