// Strict decoder: overlong forms, surrogates and values past U+10FFFF are
// replaced, one U+FFFD per offending byte.
#include "engine/text/utf8.h"

namespace lw {

// Each pass takes a lead byte, derives the sequence length from its high bits, folds in six bits
// per continuation byte and checks the result. A failed sequence skips one byte only, so decoding
// picks up again at the next lead byte.
std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 1) {
            out += lead;
            ++i;
            continue;
        }
        char32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length != 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code for each length, indexed by length. C0 80 decodes to 0, which is below
        // 0x80, so both bytes end up replaced.
        constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kMinimum[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            out += kReplacement;
            ++i;
            continue;
        }
        out += code;
        i += length;
    }
    return out;
}

}  // namespace lw
