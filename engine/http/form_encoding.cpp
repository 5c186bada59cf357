// Form encoding and address checks without libcurl, so they stay testable
// and identical in the fake client.
#include "engine/http/form_encoding.h"

#include <algorithm>
#include <cctype>

namespace lw {
namespace {

// Builds form bodies and checks address schemes, byte by byte and independent of the locale's idea
// of a letter when escaping.
void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Unsigned, so bytes from 0x80 up give table indexes from 8 to 15 instead of negative ones.
    // The UTF-8 bytes C3 A9 become %C3%A9.
    for (const unsigned char c : text) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

}  // namespace

std::string EncodeForm(const FormFields& fields) {
    std::string body;
    EncodeFormInto(fields, body);
    return body;
}

void EncodeFormInto(const FormFields& fields, std::string& body) {
    body.clear();
    for (const auto& [name, value] : fields) {
        // An earlier field has left at least its '=', so this holds even after an empty name and
        // value.
        if (!body.empty()) body += '&';
        AppendEscaped(body, name);
        body += '=';
        AppendEscaped(body, value);
    }
}

bool IsHttpUrl(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace lw
