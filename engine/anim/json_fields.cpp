// Field access for the animation data parsers.
#include "engine/anim/json_fields.h"

namespace lw::anim_detail {

// Wraps one JSON object so that a required field fails under its own key when absent, while
// OptionalArray hands absence back as an empty optional.
Fields::Fields(JsonReader object) : object_(std::move(object)) { object_.ExpectObject(); }

float Fields::Number(std::string_view key) {
    const auto v = Find(key);
    if (!v) FailAt(key, "missing number");
    return v->Number();
}

std::string Fields::Text(std::string_view key) {
    const auto v = Find(key);
    if (!v) FailAt(key, "missing string");
    return v->Text();
}

JsonReader Fields::Array(std::string_view key) {
    auto v = OptionalArray(key);
    // OptionalArray has already refused a value of another type, so only absence is left to check.
    if (!v) FailAt(key, "missing array");
    return std::move(*v);
}

std::optional<JsonReader> Fields::OptionalArray(std::string_view key) {
    auto v = Find(key);
    if (v && !v->Json().is_array()) v->Fail("expected an array");
    return v;
}

}  // namespace lw::anim_detail
