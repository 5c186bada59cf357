// Where a text or an element sits in its box, shared by the interface and
// the text layout.
#pragma once

#include <cstdint>

namespace lw {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

}  // namespace lw
