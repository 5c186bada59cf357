// Reads the language files and checks them against the key list and against
// English, so a broken translation stops the start with a clear message
// instead of showing a blank or a half-filled text.
#include "game/language/language_file.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/language/all_languages.h"
#include "game/language/language_keys.h"

namespace lw {
namespace {

using nlohmann::json;

int NestedItems(std::string_view key) {
    for (const auto& nested : kNestedLanguageKeys)
        if (nested.key == key) return nested.items;
    return 0;
}

bool IsKnownKey(std::string_view key) {
    return std::find(kLanguageKeys.begin(), kLanguageKeys.end(), key) != kLanguageKeys.end();
}

// What a text carries that a translation must keep, each list sorted so the
// order may follow the language's word order.
struct TextMarks {
    std::vector<std::string> placeholders;
    std::vector<std::string> tags;
    bool balanced = true;
    bool operator==(const TextMarks&) const = default;
};

TextMarks MarksOf(const std::string& text) {
    TextMarks marks;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t end = text.find('}', i);
            if (end == std::string::npos) break;
            marks.placeholders.push_back(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0) {
            const std::size_t end = text.find('>', i);
            if (end == std::string::npos) {
                marks.balanced = false;
                break;
            }
            const bool closing = text[i + 1] == '/';
            depth += closing ? -1 : 1;
            if (depth < 0) marks.balanced = false;
            marks.tags.push_back(text.substr(i, end - i + 1));
            i = end;
        }
    }
    if (depth != 0) marks.balanced = false;
    std::sort(marks.placeholders.begin(), marks.placeholders.end());
    std::sort(marks.tags.begin(), marks.tags.end());
    return marks;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
    return out.empty() ? "none" : out;
}

class FileReader {
public:
    FileReader(std::filesystem::path file, std::vector<std::string>& errors)
        : file_(std::move(file)), name_(file_.generic_string()), errors_(errors) {}

    // key -> items; empty when the file could not be read at all.
    std::map<std::string, std::vector<std::string>, std::less<>> Read() {
        std::map<std::string, std::vector<std::string>, std::less<>> out;
        std::ifstream in(file_, std::ios::binary);
        if (!in) {
            Fail("", "missing language file");
            return out;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        const json doc = json::parse(buffer.str(), nullptr, false);
        if (doc.is_discarded()) {
            Fail("", "not valid UTF-8 JSON");
            return out;
        }
        if (!doc.is_object()) {
            Fail("", "expected an object of key -> text");
            return out;
        }
        for (const auto& [key, value] : doc.items())
            if (!IsKnownKey(key)) Fail(key, "unknown key");
        for (const std::string_view key : kLanguageKeys) {
            const auto found = doc.find(key);
            if (found == doc.end()) {
                Fail(key, "missing key");
                continue;
            }
            if (auto items = ReadItems(key, *found)) out.emplace(key, std::move(*items));
        }
        return out;
    }

    void Fail(std::string_view key, const std::string& message) {
        errors_.push_back(name_ + ": " + (key.empty() ? std::string() : std::string(key) + ": ") + message);
    }

private:
    std::optional<std::vector<std::string>> ReadItems(std::string_view key, const json& value) {
        const int items = NestedItems(key);
        if (items == 0) {
            if (!value.is_string()) {
                Fail(key, "expected a text");
                return std::nullopt;
            }
            auto text = ReadText(key, value);
            if (!text) return std::nullopt;
            return std::vector<std::string>{std::move(*text)};
        }
        if (!value.is_array() || value.size() != static_cast<std::size_t>(items)) {
            Fail(key, "expected an array of " + std::to_string(items) + " texts");
            return std::nullopt;
        }
        std::vector<std::string> out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
            if (!value[i].is_string()) {
                Fail(at, "expected a text");
                return std::nullopt;
            }
            auto text = ReadText(at, value[i]);
            if (!text) return std::nullopt;
            out.push_back(std::move(*text));
        }
        return out;
    }

    std::optional<std::string> ReadText(std::string_view at, const json& value) {
        std::string text = value.get<std::string>();
        if (text.empty()) {
            Fail(at, "empty text");
            return std::nullopt;
        }
        const TextMarks marks = MarksOf(text);
        for (const auto& name : marks.placeholders)
            if (std::find(kLanguagePlaceholders.begin(), kLanguagePlaceholders.end(), name) ==
                kLanguagePlaceholders.end())
                Fail(at, "unknown placeholder {" + name + "}");
        if (!marks.balanced) Fail(at, "unbalanced <color> markup");
        return text;
    }

    std::filesystem::path file_;
    std::string name_;
    std::vector<std::string>& errors_;
};

void CompareWithReference(const std::string& file, const std::string& key, const std::string& label,
                          const std::string& reference, const std::string& text, std::vector<std::string>& errors) {
    const TextMarks want = MarksOf(reference);
    const TextMarks got = MarksOf(text);
    if (got.placeholders != want.placeholders)
        errors.push_back(file + ": " + label + ": placeholders " + Joined(got.placeholders) + ", English has " +
                         Joined(want.placeholders));
    if (got.tags != want.tags)
        errors.push_back(file + ": " + label + ": markup " + Joined(got.tags) + ", English has " + Joined(want.tags));
    for (const auto& marker : kRuntimeMarkers)
        if (marker.key == key && text.find(marker.marker) == std::string::npos)
            errors.push_back(file + ": " + label + ": lacks \"" + std::string(marker.marker) +
                             "\", which the game replaces");
}

}  // namespace

LanguageTexts ReadLanguageFiles(const std::filesystem::path& folder, std::span<const std::string> codes) {
    std::vector<std::string> errors;
    std::vector<std::map<std::string, std::vector<std::string>, std::less<>>> files;
    std::vector<std::string> names;
    for (const auto& code : codes) {
        FileReader reader(folder / (code + ".json"), errors);
        files.push_back(reader.Read());
        names.push_back((folder / (code + ".json")).generic_string());
    }
    LanguageTexts texts;
    for (const std::string_view keyView : kLanguageKeys) {
        const std::string key(keyView);
        const auto reference = files.front().find(key);
        for (std::size_t lang = 0; lang < files.size(); ++lang) {
            const auto found = files[lang].find(key);
            if (found == files[lang].end() || reference == files.front().end()) continue;
            auto& items = texts[key];
            items.resize(found->second.size(), std::vector<std::string>(files.size()));
            for (std::size_t item = 0; item < found->second.size(); ++item) {
                const std::string label = NestedItems(key) ? key + "[" + std::to_string(item) + "]" : key;
                if (lang > 0)
                    CompareWithReference(names[lang], key, label, reference->second[item], found->second[item], errors);
                items[item][lang] = found->second[item];
            }
        }
    }
    if (!errors.empty()) {
        std::string message;
        for (const auto& error : errors) message += (message.empty() ? "" : "\n") + error;
        throw LanguageError(message);
    }
    return texts;
}

}  // namespace lw
