// preferences.json read with the JSON library and written by hand into a
// reused buffer, with the same layout the library gives (tab indents).
#include "engine/prefs/store_text.h"

#include <nlohmann/json.hpp>

namespace lw {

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

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when it
// starts with a byte that cannot begin one here.
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continues = [&](std::size_t i, unsigned char low, unsigned char high) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continues(1, low, high) && continues(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(1, low, high) && continues(2, 0x80, 0xBF) && continues(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

void AppendQuoted(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = Utf8Length(text);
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
