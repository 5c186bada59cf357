// The little UTF-8 the widgets need: counting, cutting and erasing whole
// code points. Malformed bytes count as one code point each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lw::ui {

std::size_t CountCodePoints(std::string_view s);
// The longest prefix of `s` holding at most `count` code points.
std::string_view FirstCodePoints(std::string_view s, std::size_t count);
// Erases the last code point; nothing when `s` is empty.
void EraseLastCodePoint(std::string& s);

}  // namespace lw::ui
