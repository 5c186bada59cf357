// preferences.json read with the JSON library and written by hand into a
// reused buffer, with the same layout the library gives (tab indents).
#include "engine/prefs/store_text.h"

#include <nlohmann/json.hpp>

#include "engine/base/utf8.h"

namespace lw {

// Converts between the store's map and its JSON text. Reading is all or nothing: a syntax error, a
// root that is not an object or a single non-string value rejects the whole text. Writing goes
// through the map in key order, so equal maps give identical text, and AppendQuoted escapes keys
// and values alike.
std::optional<StoreValues> ParseStoreText(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    StoreValues values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return std::nullopt;
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

namespace {

// Takes one UTF-8 sequence per pass. A decoded length of 0 marks a bad byte: it alone is replaced
// and decoding resumes at the next one, so valid text after it survives. Longer sequences are
// copied unescaped.
void AppendQuoted(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const char c = text.front();
        char32_t decoded = 0;
        const std::size_t length = DecodeUtf8At(text, 0, decoded, Utf8Malformed::Reject);
        if (length == 0) {
            out += "\xef\xbf\xbd";  // U+FFFD for each byte that is not UTF-8
            text.remove_prefix(1);
            continue;
        }
        if (length > 1) {
            out.append(text.substr(0, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            switch (c) {
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
            }
        } else {
            out += c;
        }
        text.remove_prefix(length);
    }
    out += '"';
}

}  // namespace

void WriteStoreText(const StoreValues& values, std::string& out) {
    out.clear();
    out += '{';
    // The first entry is preceded by a bare line break and later ones by a comma too, so no comma
    // trails the last. An empty map gives "{}" and a line break.
    const char* separator = "\n";
    for (const auto& [key, value] : values) {
        out += separator;
        out += '\t';
        AppendQuoted(key, out);
        out += ": ";
        AppendQuoted(value, out);
        separator = ",\n";
    }
    if (!values.empty()) out += '\n';
    out += "}\n";
}

std::string StoreText(const StoreValues& values) {
    std::string text;
    WriteStoreText(values, text);
    return text;
}

}  // namespace lw
