// Reading animation data from JSON with the path of the offending value in
// every error, rejecting unknown fields so that typos in data are caught.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace lw::anim_detail {

struct DataError {
    std::string pointer;  // JSON pointer of the bad value, "" for the whole file
    std::string message;
};

[[noreturn]] void Fail(std::string pointer, std::string message);
float NumberAt(const nlohmann::json& value, const std::string& pointer);  // finite numbers only
std::string TextAt(const nlohmann::json& value, const std::string& pointer);

class Fields {
public:
    Fields(const nlohmann::json& value, std::string pointer);  // fails unless an object

    std::string At(std::string_view key) const { return pointer_ + "/" + std::string(key); }
    const nlohmann::json* Find(std::string_view key);
    float Number(std::string_view key);
    float Number(std::string_view key, float fallback);
    std::string Text(std::string_view key);
    std::string Text(std::string_view key, std::string fallback);
    bool Flag(std::string_view key, bool fallback);
    const nlohmann::json& Array(std::string_view key);  // required
    const nlohmann::json& Array(std::string_view key, const nlohmann::json& fallback);
    void RejectUnknown() const;

private:
    const nlohmann::json& value_;
    std::string pointer_;
    std::set<std::string, std::less<>> used_;
};

AnimationClip ParseClip(const nlohmann::json& value, const std::string& pointer);
AnimatorController ParseController(const nlohmann::json& value, const std::string& pointer);

}  // namespace lw::anim_detail
