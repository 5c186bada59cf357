// UTF-8 decoding for the text layer; broken sequences become U+FFFD so a bad
// byte in a name never stops a line from drawing.
#pragma once

#include <string>
#include <string_view>

namespace lw {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace lw
