// Reads the language files and checks them against the key list and against
// English, so a broken translation stops the start with a clear message
// instead of showing a blank or a half-filled text.
#include "game/language/language_file.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "engine/content/json_reader.h"

#include "game/language/all_languages.h"
#include "game/language/language_keys.h"

namespace lw {
namespace {

using nlohmann::json;

// Zero means a plain key holding a single text; ReadItems and the pointer building in
// ReadLanguageFiles both branch on that, so a nested key must have a positive count.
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
    // Names without their braces: "{gameName}" is stored as "gameName". Repeats are kept, so using
    // a placeholder twice differs from using it once.
    std::vector<std::string> placeholders;
    // Whole tags including the brackets, so a translation must keep the same colour values as well
    // as the number of tags.
    std::vector<std::string> tags;
    bool balanced = true;
    bool operator==(const TextMarks&) const = default;
};

// Scans once from left to right, jumping over each placeholder or tag it records. Near the end of
// the text, compare looks at the shorter remainder, which cannot equal the full tag, so no length
// check is needed.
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
            // Tested at every step, not only at the end: "</color><color=red>" goes to -1 and back
            // to 0, so the final depth alone would accept it.
            if (depth < 0) marks.balanced = false;
            marks.tags.push_back(text.substr(i, end - i + 1));
            i = end;
        }
    }
    if (depth != 0) marks.balanced = false;
    // Sorting lets a plain vector comparison ignore order, so "{a} {b}" and "{b} {a}" match while
    // a missing or doubled entry still differs.
    std::sort(marks.placeholders.begin(), marks.placeholders.end());
    std::sort(marks.tags.begin(), marks.tags.end());
    return marks;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
    // Keeps the message readable when one side has nothing, as in "placeholders none, English has
    // gameName".
    return out.empty() ? "none" : out;
}

// Reads one file and then stays alive as the place to report its later faults, because Fail uses
// the parsed document to describe a problem. Faults go into a list shared by all readers, which
// must outlive them.
class FileReader {
public:
    FileReader(std::filesystem::path file, std::vector<ContentProblem>& errors)
        : file_(std::move(file)), name_(file_.generic_string()), errors_(errors) {}

    // key -> items; empty when the file could not be read at all.
    std::map<std::string, std::vector<std::string>, std::less<>> Read() {
        std::map<std::string, std::vector<std::string>, std::less<>> out;
        try {
            // If reading or parsing throws, document_ stays empty, and that is how Fail knows it
            // has no document to ask.
            document_.emplace(JsonDocument::Parse(ReadContentFile(file_), name_));
        } catch (const ContentError& e) {
            // The problems are collected instead of passed on as an exception, so the remaining
            // files are still read and their faults reported together.
            errors_.insert(errors_.end(), e.Problems().begin(), e.Problems().end());
            return out;
        }
        const json& doc = document_->Root();
        if (!doc.is_object()) {
            Fail("", "expected an object of key -> text");
            return out;
        }
        // The key comes from the file and may hold any characters, so it goes through PointerToken
        // before it becomes part of a JSON pointer.
        for (const auto& [key, value] : doc.items())
            if (!IsKnownKey(key)) Fail(PointerToken(key), "unknown key");
        // Walks the expected keys, not the document, so a key absent from the file is noticed. A
        // missing or unusable key is reported here and left out of the map, and the comparison
        // with English later passes over it.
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

    // `at` is a key, or a key and an item index ("key/2").
    void Fail(std::string_view at, const std::string& message) {
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        const std::string pointer = at.empty() ? "" : "/" + std::string(at);
#pragma GCC diagnostic pop
        // Without a parsed document the problem is assembled by hand from the file name; otherwise
        // the document builds it from the pointer.
        errors_.push_back(document_ ? document_->Problem(pointer, message) : ContentProblem{name_, 0, pointer, message});
    }

private:
    // Returns nothing only after a Fail, so a gap in the map means an error is already recorded. A
    // plain text is wrapped as a list of one, which gives both kinds of key the same shape for the
    // caller.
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
        // The count must match exactly. ReadLanguageFiles relies on it when it uses one language's
        // item index on the English list without a bounds check.
        if (!value.is_array() || value.size() != static_cast<std::size_t>(items)) {
            Fail(key, "expected an array of " + std::to_string(items) + " texts");
            return std::nullopt;
        }
        std::vector<std::string> out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = PointerToken(key) + "/" + std::to_string(i);
            if (!value[i].is_string()) {
                Fail(at, "expected a text");
                return std::nullopt;
            }
            auto text = ReadText(at, value[i]);
            // One unusable item drops the whole key, since a shorter list would shift the items
            // behind it.
            if (!text) return std::nullopt;
            out.push_back(std::move(*text));
        }
        return out;
    }

    // Only an empty text is withheld. An unknown placeholder or unbalanced markup is reported but
    // the text is still returned, so the comparison with English can add its own findings in the
    // same run.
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
    std::vector<ContentProblem>& errors_;
    std::optional<JsonDocument> document_;
};

void CompareWithReference(FileReader& file, const std::string& key, const std::string& at, const std::string& reference,
                          const std::string& text) {
    const TextMarks want = MarksOf(reference);
    const TextMarks got = MarksOf(text);
    // Both lists are sorted, so this compares contents and counts but not word order. Problems are
    // filed under the translation, with English shown as the expected side.
    if (got.placeholders != want.placeholders)
        file.Fail(at, "placeholders " + Joined(got.placeholders) + ", English has " + Joined(want.placeholders));
    if (got.tags != want.tags) file.Fail(at, "markup " + Joined(got.tags) + ", English has " + Joined(want.tags));
    for (const auto& marker : kRuntimeMarkers)
        if (marker.key == key && text.find(marker.marker) == std::string::npos)
            file.Fail(at, "lacks \"" + std::string(marker.marker) + "\", which the game replaces");
}

}  // namespace

// Two passes: first every file is read and checked by itself, then the translations are compared
// with the first one and stored. `codes` must not be empty, because the second pass takes the
// first file as its reference.
LanguageTexts ReadLanguageFiles(const std::filesystem::path& folder, std::span<const std::string> codes) {
    std::vector<ContentProblem> errors;
    std::vector<std::map<std::string, std::vector<std::string>, std::less<>>> files;
    // A deque does not move its elements when it grows, and the readers are needed again in the
    // second pass, where readers[lang] reports the comparison faults.
    std::deque<FileReader> readers;
    for (const auto& code : codes) {
        files.push_back(readers.emplace_back(folder / (code + ".json"), errors).Read());
    }
    LanguageTexts texts;
    for (const std::string_view keyView : kLanguageKeys) {
        const std::string key(keyView);
        const auto reference = files.front().find(key);
        for (std::size_t lang = 0; lang < files.size(); ++lang) {
            const auto found = files[lang].find(key);
            // Either side is missing only if reading it already reported a fault, so skipping
            // avoids follow-up errors and never dereferences an absent reference.
            if (found == files[lang].end() || reference == files.front().end()) continue;
            auto& items = texts[key];
            // The first language to arrive creates the slots, one per item and language; for later
            // ones the size is already right and nothing changes. "shopPackage" with 4 languages
            // gives 3 lists of 4 strings.
            items.resize(found->second.size(), std::vector<std::string>(files.size()));
            for (std::size_t item = 0; item < found->second.size(); ++item) {
                // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
                const std::string at = PointerToken(key) + (NestedItems(key) ? "/" + std::to_string(item) : "");
#pragma GCC diagnostic pop
                if (lang > 0) CompareWithReference(readers[lang], key, at, reference->second[item], found->second[item]);
                items[item][lang] = found->second[item];
            }
        }
    }
    // Thrown only after all files and keys have been gone through. Since every skipped slot has an
    // error behind it, a table that is returned has no gaps.
    if (!errors.empty()) throw ContentError(std::move(errors));
    return texts;
}

}  // namespace lw
