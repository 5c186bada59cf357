// Field access for the animation data parsers.
#include "engine/anim/json_fields.h"

#include <cmath>

namespace lw::anim_detail {

void Fail(std::string pointer, std::string message) { throw DataError{std::move(pointer), std::move(message)}; }

float NumberAt(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_number()) Fail(pointer, "expected a number");
    double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1e30) Fail(pointer, "number out of range");
    return static_cast<float>(number);
}

std::string TextAt(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_string()) Fail(pointer, "expected a string");
    return value.get<std::string>();
}

Fields::Fields(const nlohmann::json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {
    if (!value_.is_object()) Fail(pointer_, "expected an object");
}

const nlohmann::json* Fields::Find(std::string_view key) {
    auto it = value_.find(key);
    if (it == value_.end()) return nullptr;
    used_.emplace(key);
    return &*it;
}

float Fields::Number(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (!v) Fail(At(key), "missing number");
    return NumberAt(*v, At(key));
}

float Fields::Number(std::string_view key, float fallback) {
    const nlohmann::json* v = Find(key);
    return v ? NumberAt(*v, At(key)) : fallback;
}

std::string Fields::Text(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (!v) Fail(At(key), "missing string");
    return TextAt(*v, At(key));
}

std::string Fields::Text(std::string_view key, std::string fallback) {
    const nlohmann::json* v = Find(key);
    return v ? TextAt(*v, At(key)) : fallback;
}

bool Fields::Flag(std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(At(key), "expected true or false");
    return v->get<bool>();
}

const nlohmann::json& Fields::Array(std::string_view key) {
    const nlohmann::json* v = Find(key);
    if (!v) Fail(At(key), "missing array");
    if (!v->is_array()) Fail(At(key), "expected an array");
    return *v;
}

const nlohmann::json& Fields::Array(std::string_view key, const nlohmann::json& fallback) {
    return Find(key) ? Array(key) : fallback;
}

void Fields::RejectUnknown() const {
    for (const auto& item : value_.items()) {
        if (!used_.count(item.key())) Fail(At(item.key()), "unknown field");
    }
}

}  // namespace lw::anim_detail
