// The one way content files are read: a checked file load, a JSON document
// that knows the line of each value, and typed field readers that reject
// unknown fields. Every failure is a ContentError "file:line: /pointer: message".
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/content_error.h"
#include "engine/base/math.h"
#include "engine/content/read_file.h"

namespace lw {

// "~" and "/" escaped, ready to append to a pointer after a "/".
std::string PointerToken(std::string_view key);

class JsonDocument {
public:
    static JsonDocument Load(const std::filesystem::path& file);
    // `file` names the text in errors; text that is not JSON fails at its line.
    static JsonDocument Parse(std::string text, std::string file);
    // A document built in memory has no lines to tell.
    JsonDocument(nlohmann::json root, std::string file);

    const nlohmann::json& Root() const { return root_; }
    const std::string& File() const { return file_; }
    // The line the value at `pointer` starts on; where it is missing, the line
    // of the nearest value on its way that exists; 0 without text.
    int LineOf(std::string_view pointer) const;
    ContentProblem Problem(std::string pointer, std::string message) const;
    [[noreturn]] void Fail(std::string pointer, std::string message) const;

private:
    JsonDocument() = default;

    std::string file_;
    std::string text_;
    nlohmann::json root_;
};

// One value of a document with its pointer. An object's fields are taken one
// by one; RejectUnknown then fails on the first field nobody took.
class JsonReader {
public:
    explicit JsonReader(const JsonDocument& document);  // the root
    JsonReader(const JsonDocument& document, const nlohmann::json& value, std::string pointer);

    const nlohmann::json& Json() const { return *value_; }
    const std::string& Pointer() const { return pointer_; }
    const JsonDocument& Document() const { return *document_; }
    [[noreturn]] void Fail(std::string message) const;
    [[noreturn]] void FailAt(std::string_view key, std::string message) const;  // at a field of this object

    // This value, typed.
    float Number() const;  // finite
    int Integer(int min, int max) const;
    std::string Text() const;
    bool Flag() const;
    Vec3 Vector3() const;  // [x, y, z]
    JsonReader& ExpectObject();
    JsonReader& ExpectArray();

    // Fields of an object. Taking one marks it known.
    bool Has(std::string_view key) const;
    std::optional<JsonReader> Take(std::string_view key);
    JsonReader Require(std::string_view key);  // "missing field" when absent
    float Number(std::string_view key);
    float Number(std::string_view key, float fallback);
    int Integer(std::string_view key, int min, int max);
    int Integer(std::string_view key, int min, int max, int fallback);
    std::string Text(std::string_view key);
    std::string Text(std::string_view key, std::string fallback);
    bool Flag(std::string_view key, bool fallback);
    Vec3 Vector3(std::string_view key, Vec3 fallback);
    void Skip(std::string_view key) { used_.emplace(key); }  // known, read elsewhere
    void RejectUnknown(const std::string& message = "unknown field") const;

    // Items of an array.
    std::size_t Size() const { return value_->size(); }
    JsonReader Item(std::size_t index) const;

private:
    std::string PointerOf(std::string_view key) const { return pointer_ + "/" + PointerToken(key); }

    const JsonDocument* document_;
    const nlohmann::json* value_;
    std::string pointer_;
    std::set<std::string, std::less<>> used_;
};

}  // namespace lw
