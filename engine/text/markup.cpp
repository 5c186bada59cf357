// The markup scanner: tags are recognised only when complete and valid, so a
// stray "<" in a translation or a player's name is drawn as typed.
#include "engine/text/markup.h"

#include <array>

namespace lw {
namespace {

// Strips colour tags from decoded text in one left-to-right scan and records which plain
// codepoints take which colour. ParseMarkup keeps a stack of open colours whose top applies to the
// next char; ParseColorValue turns a tag's value into a colour, reading hex itself and passing
// names to NamedColor. A tag that fails a test is not skipped: its '<' is copied as an ordinary
// char and the scan goes on right behind it.
struct NamedEntry {
    std::string_view name;
    Rgba color;
};

// Names must be lower case, since NamedColor lowers just the name it is given. The array size must
// match the entries: a spare slot would have an empty name, which an empty search would match.
constexpr std::array<NamedEntry, 22> kNamedColors = {{
    {"aqua", {0, 255, 255, 255}},     {"black", {0, 0, 0, 255}},
    {"blue", {0, 0, 255, 255}},       {"brown", {165, 42, 42, 255}},
    {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"green", {0, 128, 0, 255}},
    {"grey", {128, 128, 128, 255}},   {"lightblue", {173, 216, 230, 255}},
    {"lime", {0, 255, 0, 255}},       {"magenta", {255, 0, 255, 255}},
    {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},
    {"olive", {128, 128, 0, 255}},    {"orange", {255, 165, 0, 255}},
    {"purple", {128, 0, 128, 255}},   {"red", {255, 0, 0, 255}},
    {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},
    {"white", {255, 255, 255, 255}},  {"yellow", {255, 255, 0, 255}},
}};

char32_t Lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// `prefix` has to be lower case already, as only `text` is folded.
bool StartsWithIgnoreCase(std::u32string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != static_cast<char32_t>(prefix[i])) return false;
    }
    return true;
}

int HexDigit(char32_t c) {
    c = Lower(c);
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

std::optional<Rgba> ParseColorValue(std::u32string_view value) {
    if (!value.empty() && value[0] == '#') {
        // Both lengths are odd, so behind the '#' the digits come in pairs and value[i + 1] stays
        // in range.
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        // Alpha starts at 255 for the six-digit form: "#FF8000" fills the first three channels
        // with 255, 128 and 0, and a fourth pair would replace the alpha.
        std::array<std::uint8_t, 4> channels = {255, 255, 255, 255};
        for (std::size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
            int high = HexDigit(value[i]), low = HexDigit(value[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[c] = static_cast<std::uint8_t>(high * 16 + low);
        }
        return Rgba{channels[0], channels[1], channels[2], channels[3]};
    }
    std::string name;
    for (char32_t c : value) {
        // Narrowing a larger codepoint could turn it into a letter: U+0172 would become 0x72, 'r',
        // and make a false match possible.
        if (c > 0x7f) return std::nullopt;
        name += static_cast<char>(c);
    }
    return NamedColor(name);
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

std::optional<Rgba> NamedColor(std::string_view name) {
    for (const auto& entry : kNamedColors) {
        if (entry.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = Lower(static_cast<unsigned char>(name[i])) == static_cast<char32_t>(entry.name[i]);
        }
        if (same) return entry.color;
    }
    return std::nullopt;
}

MarkedText ParseMarkup(std::u32string_view text, bool enabled) {
    MarkedText out;
    if (!enabled) {
        out.text = text;
        return out;
    }
    std::vector<Rgba> open;
    // Appends one plain char and colours it. The last span grows only if it ends right here in the
    // same colour, so "<color=red>a<color=red>b" gives one span [0, 2), and spans stay ordered and
    // apart.
    auto colourNext = [&](char32_t c) {
        const std::size_t at = out.text.size();
        out.text += c;
        if (open.empty()) return;
        if (!out.spans.empty() && out.spans.back().end == at && out.spans.back().color == open.back()) {
            out.spans.back().end = at + 1;
        } else {
            out.spans.push_back({at, at + 1, open.back()});
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        auto rest = text.substr(i);
        if (rest[0] == '<') {
            // Popping brings back the enclosing colour. With nothing open, the test fails and the
            // tag is copied char by char.
            if (StartsWithIgnoreCase(rest, kClose) && !open.empty()) {
                open.pop_back();
                i += kClose.size();
                continue;
            }
            if (StartsWithIgnoreCase(rest, kOpen)) {
                auto end = rest.find(U'>');
                // Without a '>' the value is empty, which matches no colour name, so the tag stays
                // literal.
                auto value = end == std::u32string_view::npos ? std::u32string_view{}
                                                              : rest.substr(kOpen.size(), end - kOpen.size());
                if (auto color = ParseColorValue(value)) {
                    open.push_back(*color);
                    // `end` counts from `rest`, not from `text`, so it is added to i; the 1 steps
                    // over the '>'.
                    i += end + 1;
                    continue;
                }
            }
        }
        colourNext(rest[0]);
        ++i;
    }
    return out;
}

}  // namespace lw
