// The browser's address rules.
#include "game/platform/web_address.h"

#include <cctype>

namespace lw {
namespace {

// Decides whether an address may go to the browser, and escapes values for use inside one. The two
// jobs are independent and keep no state. The scheme test lowers only the text, so its prefix must
// be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= address.size() || address[rest] == '/') return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // isalnum follows the C locale and may accept bytes above 0x7f; the second test keeps
        // those escaped.
        if (std::isalnum(byte) && byte < 0x80) {
            out += c;
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // High half first: '&' is 0x26 and becomes "%26".
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

}  // namespace lw
