// The stored-text codecs of the progress values.
#include "game/core/stored_values.h"

#include <cstdint>

#include "game/core/rounding.h"
#include "protocol/store_alphabet.h"

namespace lw {

// Converts progress values to stored text and back: whole numbers as decimal digits, floats as
// whole thousandths, lists joined with semicolons. The decoders build on DecodeInt, which returns
// nullopt for malformed text rather than a partial number, so a caller can tell a bad value from a
// stored 0.
std::string EncodeInt(int value) { return std::to_string(value); }

std::optional<int> DecodeInt(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // The digits are gathered as a positive magnitude, and int reaches one further below zero:
    // "-2147483648" decodes, "2147483648" does not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a very long run of digits is refused before the 64-bit value
        // can overflow.
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string EncodeThousandths(float value) { return EncodeInt(RoundToInt(static_cast<double>(value) * 1000.0)); }

std::optional<float> DecodeThousandths(std::string_view text) {
    const auto thousandths = DecodeInt(text);
    if (!thousandths) return std::nullopt;
    return static_cast<float>(*thousandths / 1000.0);
}

std::string JoinList(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ';';
        text += items[i];
    }
    return text;
}

// Gives at least one item: "" yields one empty string, and "a;" yields "a" and an empty string.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const auto sep = text.find(';', start);
        items.emplace_back(text.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) return items;
        start = sep + 1;
    }
}

std::string KeepTamperAlphabet(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (protocol::kStoreAlphabet.find(c) != std::string_view::npos) kept += c;
    return kept;
}

std::optional<std::vector<int>> ReadThreeInts(std::string_view text) {
    const auto parts = SplitList(text);
    // Parts after the third are ignored, so "1;2;3;4" reads as 1, 2, 3, while "1;;3" is refused
    // because its middle part is empty.
    if (parts.size() < 3) return std::nullopt;
    std::vector<int> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto v = DecodeInt(parts[i]);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

}  // namespace lw
