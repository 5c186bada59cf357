// preferences.json read and written with the JSON library.
#include "engine/prefs/store_text.h"

#include <nlohmann/json.hpp>

namespace lw {

std::optional<StoreValues> ParseStoreText(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    StoreValues values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return std::nullopt;
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

std::string StoreText(const StoreValues& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    // Invalid UTF-8 from a caller must not kill the writer thread.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace lw
