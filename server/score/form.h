// Decoding of URL-encoded form bodies (application/x-www-form-urlencoded).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lw::score {

using Form = std::map<std::string, std::string, std::less<>>;

// The fields of `body`, or nothing when it is malformed: a bad percent escape
// or a field given twice (which value counts would be the server's guess).
std::optional<Form> ParseForm(std::string_view body);

}  // namespace lw::score
