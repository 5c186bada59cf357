// Reading animation data through the content reader, with the animation
// data's own words for what is missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/content/json_reader.h"

namespace lw::anim_detail {

// The fields of one JSON object; fails unless it is one.
class Fields {
public:
    explicit Fields(JsonReader object);

    [[noreturn]] void Fail(std::string message) const { object_.Fail(std::move(message)); }
    [[noreturn]] void FailAt(std::string_view key, std::string message) const { object_.FailAt(key, std::move(message)); }
    std::optional<JsonReader> Find(std::string_view key) { return object_.Take(key); }
    float Number(std::string_view key);
    float Number(std::string_view key, float fallback) { return object_.Number(key, fallback); }
    std::string Text(std::string_view key);
    std::string Text(std::string_view key, std::string fallback) { return object_.Text(key, std::move(fallback)); }
    bool Flag(std::string_view key, bool fallback) { return object_.Flag(key, fallback); }
    JsonReader Array(std::string_view key);                 // required
    std::optional<JsonReader> OptionalArray(std::string_view key);
    void RejectUnknown() const { object_.RejectUnknown(); }

private:
    JsonReader object_;
};

AnimationClip ParseClip(const JsonReader& value);
AnimatorController ParseController(const JsonReader& value);

}  // namespace lw::anim_detail
