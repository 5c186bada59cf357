// UTF-8 helpers of the interface widgets.
#include "engine/ui/utf8.h"

namespace lw::ui {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the sequence a lead byte announces; 1 for a stray byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// Length of the code point starting at `i`, never past a malformed byte.
std::size_t CodePointAt(std::string_view s, std::size_t i) {
    const std::size_t want = SequenceLength(static_cast<unsigned char>(s[i]));
    std::size_t n = 1;
    while (n < want && i + n < s.size() && IsContinuation(static_cast<unsigned char>(s[i + n]))) ++n;
    return n == want ? n : 1;
}

}  // namespace

std::size_t CountCodePoints(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += CodePointAt(s, i)) ++count;
    return count;
}

std::string_view FirstCodePoints(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < s.size(); ++n) i += CodePointAt(s, i);
    return s.substr(0, i);
}

void EraseLastCodePoint(std::string& s) {
    if (s.empty()) return;
    // Walk forward so a malformed tail erases exactly what counting saw as one.
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); i += CodePointAt(s, i)) last = i;
    s.erase(last);
}

}  // namespace lw::ui
