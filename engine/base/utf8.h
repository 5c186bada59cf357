// Strict UTF-8 decoding of one code point, shared by everything that checks
// or cleans text coming from outside (names, list answers, form fields).
#pragma once

#include <cstddef>
#include <string_view>

namespace lw {

// Length of the well-formed UTF-8 sequence at `at` and its code point in
// `cp`; 0 when it is malformed, overlong, truncated or a surrogate.
std::size_t DecodeUtf8At(std::string_view text, std::size_t at, char32_t& cp);

}  // namespace lw
