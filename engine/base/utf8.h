// The one UTF-8 decoder. Every caller says what a malformed byte means to it:
// checks of outside text reject it, display and editing replace it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

// Overlong forms, surrogates, values past U+10FFFF, stray continuation bytes
// and cut-off sequences are all malformed.
enum class Utf8Malformed {
    Reject,   // the decoder reports length 0
    Replace,  // U+FFFD for the first byte; the next byte starts afresh
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `at` into `cp` and returns its length in bytes;
// 0 at or past the end, and for a malformed sequence under Reject.
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& cp, Utf8Malformed policy);

// The whole text, each malformed byte as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Counting and cutting whole code points; a malformed byte is one, as it is
// drawn as one U+FFFD.
std::size_t CountCodePoints(std::string_view s);
// The longest prefix of `s` holding at most `count` code points.
std::string_view FirstCodePoints(std::string_view s, std::size_t count);
// Erases the last code point; nothing when `s` is empty.
void EraseLastCodePoint(std::string& s);

}  // namespace lw
