// Decoding of URL-encoded form bodies (application/x-www-form-urlencoded).
#pragma once

#include <optional>
#include <string_view>

#include "protocol/score_post.h"

namespace lw::score {

using protocol::Form;

// The fields of `body`, or nothing when it is malformed: a bad percent escape
// or a field given twice (which value counts would be the server's guess).
std::optional<Form> ParseForm(std::string_view body);

}  // namespace lw::score
