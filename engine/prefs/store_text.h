// The text of preferences.json: one JSON object whose values are strings.
// Kept apart from the store so the format can be checked on its own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

using StoreValues = std::map<std::string, std::string>;

// Anything but a JSON object of strings is damage: nothing.
std::optional<StoreValues> ParseStoreText(std::string_view text);
// Always text ParseStoreText reads: invalid UTF-8 from a caller is replaced.
std::string StoreText(const StoreValues& values);
// The same text into `out`, whose room is reused: a save in play allocates
// nothing once the buffer has grown to the store's size.
void WriteStoreText(const StoreValues& values, std::string& out);

}  // namespace lw
