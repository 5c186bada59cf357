// Reading, parsing and field access. Lines are found only when an error is
// reported, by walking the already parsed text along the pointer.
#include "engine/content/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lw {
namespace {

// Gives checked access to JSON values, where a failed check throws a ContentError with file, line
// and pointer. JsonDocument keeps the source text beside the parsed tree; a JsonReader refers to
// one value in that tree and extends its pointer as Take and Item descend. On failure the pointer
// goes back to the document, whose LineOf has a Walker retrace it through the text and counts
// newlines up to where it stops. Readers borrow the document, so it must outlive them.
// RejectUnknown relies on the keys noted by Take, so it belongs after the last field read.
int LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// A walk over text that parsed as JSON; it stops, never overruns, should the
// text surprise it.
class Walker {
public:
    explicit Walker(std::string_view text) : text_(text) {}

    std::size_t At() const { return at_; }

    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // Skips white space even when the answer is false, so Eat and its callers need not do so
    // between tokens.
    bool Peek(char c) {
        SkipSpace();
        return at_ < text_.size() && text_[at_] == c;
    }

    bool Eat(char c) {
        if (!Peek(c)) return false;
        ++at_;
        return true;
    }

    // A string at the cursor, with the common escapes undone; "\u" escapes
    // are kept as written, so such a key is not found and the parent's line
    // is reported instead.
    std::string String() {
        std::string out;
        if (!Eat('"')) return out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\' && at_ < text_.size()) {
                const char e = text_[at_++];
                // A quote, backslash or slash stands for itself and falls through to the last
                // case.
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
                // Puts back the backslash; the 'u' is added below and the hex digits follow as
                // ordinary characters.
                if (e == 'u') out += '\\';
            }
            out += c;
        }
        // Steps over the closing quote. Should the text end first, the cursor stands one past the
        // end, which the `<` tests and the clamp in LineAt tolerate.
        ++at_;
        return out;
    }

    // Recurses once per nesting level. Strings go through String(), so brackets and commas inside
    // them are not taken for structure.
    void SkipValue() {
        SkipSpace();
        if (at_ >= text_.size()) return;
        if (text_[at_] == '"') {
            String();
        } else if (text_[at_] == '{' || text_[at_] == '[') {
            const char close = text_[at_] == '{' ? '}' : ']';
            ++at_;
            // An empty container has no first member, and the loop below expects one.
            if (Eat(close)) return;
            do {
                if (close == '}') {
                    String();
                    Eat(':');
                }
                SkipValue();
            } while (Eat(','));
            Eat(close);
        } else {
            while (at_ < text_.size() && std::string_view(",}] \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
        }
    }

    // Moves into the member `key` of the object or the item `key` of the
    // array at the cursor; false, with the cursor left on the container, when
    // there is none.
    bool Enter(const std::string& key) {
        SkipSpace();
        const std::size_t container = at_;
        if (Eat('{')) {
            if (!Peek('}')) {
                do {
                    const std::string name = String();
                    Eat(':');
                    // Skipping on to the value means the reported line is that of the value, even
                    // when it starts on a later line than its key.
                    if (name == key) return SkipSpace(), true;
                    SkipValue();
                } while (Eat(','));
            }
        } else if (Eat('[')) {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
            // The whole key must be digits, so "2x" or "-1" matches no item, and an empty array
            // has no item 0.
            bool found = ec == std::errc() && end == key.data() + key.size() && !Peek(']');
            for (std::size_t i = 0; found && i < index; ++i) {
                SkipValue();
                // Reaching item 2 takes two values and two commas; a missing comma means the array
                // is too short.
                found = Eat(',');
            }
            if (found) return SkipSpace(), true;
        }
        // Back to the opening bracket, so that a failed lookup gives the line of the container.
        at_ = container;
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Undoes PointerToken in a single pass, so "~01" becomes "~1" and is not unescaped again into "/".
// A tilde before any other character stays as it is.
std::string Unescaped(std::string_view token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
            out += token[++i] == '0' ? '~' : '/';
        } else {
            out += token[i];
        }
    }
    return out;
}

}  // namespace

// Escapes a key for use in a JSON pointer, where "/" separates tokens: "a/b~c" becomes "a~1b~0c".
std::string PointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

JsonDocument JsonDocument::Load(const std::filesystem::path& file) { return Parse(ReadContentFile(file), file.string()); }

JsonDocument JsonDocument::Parse(std::string text, std::string file) {
    JsonDocument document;
    // Stored before parsing because the catch block needs both the name and the text to describe
    // the error.
    document.file_ = std::move(file);
    document.text_ = std::move(text);
    try {
        document.root_ = nlohmann::json::parse(document.text_);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts from 1 and points just past the bad byte.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        const std::string what = e.what();
        // The library puts its own error id and position in front of this phrase. The problem
        // already carries a line, so only the detail is kept, or the whole message if the phrase
        // is absent.
        const std::size_t detail = what.find("syntax error");
        throw ContentError(ContentProblem{document.file_, LineAt(document.text_, at), "",
                                          "not valid JSON: " + (detail == std::string::npos ? what : what.substr(detail))});
    }
    return document;
}

// A tree built in memory has no source text, so LineOf answers 0 for its problems.
JsonDocument::JsonDocument(nlohmann::json root, std::string file) : file_(std::move(file)), root_(std::move(root)) {}

// Follows the pointer as far as the text allows. For "/items/2/name" it enters "items", then item
// 2, then "name"; if the item has no "name", the walk stops there and the line where the item
// opens is returned.
int JsonDocument::LineOf(std::string_view pointer) const {
    if (text_.empty()) return 0;
    Walker walker(text_);
    walker.SkipSpace();
    // Starts at 1 to pass the leading slash. An empty pointer means the root, so the loop is
    // skipped.
    std::size_t from = pointer.empty() ? std::string_view::npos : 1;
    // Equality is let through because a pointer ending in "/" has an empty last token, and "" is a
    // valid JSON key.
    while (from != std::string_view::npos && from <= pointer.size()) {
        const std::size_t slash = pointer.find('/', from);
        const std::string_view token = pointer.substr(from, slash == std::string_view::npos ? slash : slash - from);
        if (!walker.Enter(Unescaped(token))) break;
        from = slash == std::string_view::npos ? slash : slash + 1;
    }
    return LineAt(text_, walker.At());
}

ContentProblem JsonDocument::Problem(std::string pointer, std::string message) const {
    // Found before the pointer is moved into the problem.
    const int line = LineOf(pointer);
    return ContentProblem{file_, line, std::move(pointer), std::move(message)};
}

void JsonDocument::Fail(std::string pointer, std::string message) const {
    throw ContentError(Problem(std::move(pointer), std::move(message)));
}

JsonReader::JsonReader(const JsonDocument& document) : JsonReader(document, document.Root(), "") {}

// Keeps the addresses of the document and the value, so neither may be moved or destroyed while
// the reader is in use.
JsonReader::JsonReader(const JsonDocument& document, const nlohmann::json& value, std::string pointer)
    : document_(&document), value_(&value), pointer_(std::move(pointer)) {}

// Does not return: the document throws. The checks below count on that and go straight on to use
// the value.
void JsonReader::Fail(std::string message) const { document_->Fail(pointer_, std::move(message)); }

void JsonReader::FailAt(std::string_view key, std::string message) const {
    document_->Fail(PointerOf(key), std::move(message));
}

float JsonReader::Number() const {
    if (!value_->is_number()) Fail("expected a number");
    const double number = value_->get<double>();
    // Tested as a double, before narrowing: 1e30 fits a float, whereas a value such as 1e300 would
    // not.
    if (!std::isfinite(number) || std::abs(number) > 1e30) Fail("number out of range");
    return static_cast<float>(number);
}

// Both bounds are inclusive. A value written 3.0 is refused, since the parser stores it as
// floating point.
int JsonReader::Integer(int min, int max) const {
    const bool whole = value_->is_number_integer();
    // The type test comes first because get would throw the library's own exception on a string or
    // an object, without file or line.
    if (!whole || value_->get<std::int64_t>() < min || value_->get<std::int64_t>() > max) {
        Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return static_cast<int>(value_->get<std::int64_t>());
}

std::string JsonReader::Text() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

bool JsonReader::Flag() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

Vec3 JsonReader::Vector3() const {
    const nlohmann::json& v = *value_;
    // A wrong shape or type is reported for the vector as a whole, while a component out of range
    // fails in Item(i).Number() under its own pointer, such as "/position/1".
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Fail("expected [x, y, z]");
    }
    return {Item(0).Number(), Item(1).Number(), Item(2).Number()};
}

JsonReader& JsonReader::ExpectObject() {
    if (!value_->is_object()) Fail("expected an object");
    return *this;
}

JsonReader& JsonReader::ExpectArray() {
    if (!value_->is_array()) Fail("expected an array");
    return *this;
}

// Does not mark the key as used, so a field that is only tested this way still counts as unknown
// in RejectUnknown.
bool JsonReader::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

// Looks up a field and records it as known. A field holding null counts as present. The child
// starts with its own record of used keys, so RejectUnknown on this reader does not cover nested
// objects.
std::optional<JsonReader> JsonReader::Take(std::string_view key) {
    if (!value_->is_object()) Fail("expected an object");
    const auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    used_.emplace(key);
    return JsonReader(*document_, *it, PointerOf(key));
}

JsonReader JsonReader::Require(std::string_view key) {
    std::optional<JsonReader> field = Take(key);
    // The pointer names the absent key, but the walk cannot enter it, so the line is that of the
    // enclosing object.
    if (!field) FailAt(key, "missing field");
    return std::move(*field);
}

float JsonReader::Number(std::string_view key) { return Require(key).Number(); }

// The fallback serves only an absent field; one that is present with the wrong type or range still
// fails.
float JsonReader::Number(std::string_view key, float fallback) {
    const auto field = Take(key);
    return field ? field->Number() : fallback;
}

int JsonReader::Integer(std::string_view key, int min, int max) { return Require(key).Integer(min, max); }

// The fallback is returned unchecked, so it may lie outside min..max, for instance -1 to mean "not
// set".
int JsonReader::Integer(std::string_view key, int min, int max, int fallback) {
    const auto field = Take(key);
    return field ? field->Integer(min, max) : fallback;
}

std::string JsonReader::Text(std::string_view key) { return Require(key).Text(); }

std::string JsonReader::Text(std::string_view key, std::string fallback) {
    const auto field = Take(key);
    return field ? field->Text() : std::move(fallback);
}

bool JsonReader::Flag(std::string_view key, bool fallback) {
    const auto field = Take(key);
    return field ? field->Flag() : fallback;
}

Vec3 JsonReader::Vector3(std::string_view key, Vec3 fallback) {
    const auto field = Take(key);
    return field ? field->Vector3() : fallback;
}

// Throws at the first key that no Take or Require asked for. Called too early, it would refuse
// valid fields not yet read; on a value that is not an object it does nothing.
void JsonReader::RejectUnknown(const std::string& message) const {
    if (!value_->is_object()) return;
    for (const auto& item : value_->items()) {
        if (!used_.count(item.key())) FailAt(item.key(), message);
    }
}

JsonReader JsonReader::Item(std::size_t index) const {
    // Checked here because the library's const index operator does no bounds check of its own.
    // Index 2 needs an array of more than 2 items.
    if (!value_->is_array() || index >= value_->size()) Fail("expected an array of more than " + std::to_string(index) + " items");
    return JsonReader(*document_, (*value_)[index], pointer_ + "/" + std::to_string(index));
}

}  // namespace lw
