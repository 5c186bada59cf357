// URL-encoded form decoding: "+" is a space, "%XX" a byte; fields split at "&".
#include "server/score/form.h"

namespace lw::score {
namespace {

// -1 marks a character that is no hex digit; Decode tests for it before combining the two halves.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%41" gives "A", while "%4" is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Splits first and decodes afterwards, so an escaped "%26" or "%3D" stays inside its field. An
// empty body gives an empty form, and empty pairs, as in "a=1&&b=2", are skipped.
std::optional<Form> ParseForm(std::string_view body) {
    Form form;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first "=" separates: "a=b=c" gives "a" the value "b=c", and a bare "a" gets an
        // empty value.
        const std::size_t eq = pair.find('=');
        auto name = Decode(pair.substr(0, eq));
        auto value = Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        // Names are compared after decoding, so "a=1&%61=2" counts as a field given twice.
        if (!form.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
    }
    return form;
}

}  // namespace lw::score
