// Values of command-line options, read whole: "12x" is no number, and an
// address is "HOST:PORT" with an IPv6 host in brackets ("[::1]:8080").
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace lw {

template <typename T>
bool ReadWholeNumber(std::string_view text, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

inline bool ReadHostPort(std::string_view text, std::string& host, std::uint16_t& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view name = text.substr(0, colon);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    std::uint16_t number = 0;
    if (name.empty() || !ReadWholeNumber(text.substr(colon + 1), number)) return false;
    host = std::string(name);
    port = number;
    return true;
}

}  // namespace lw
