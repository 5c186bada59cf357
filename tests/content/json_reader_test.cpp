// The content reader: every malformed input fails with the exact
// "file:line: /pointer: message" text, and files that cannot be read name
// themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/json_reader.h"

namespace lw {
namespace {

// A small schema with every kind of field the loaders read.
void ReadSample(const JsonDocument& document) {
    JsonReader root(document);
    // Must come first: for "[1]" the read ends here, with no further complaint about the missing
    // name.
    root.ExpectObject();
    // No fallback is passed, so a missing name is an error. The fields below pass one and may be
    // left out, as the well-formed case does.
    root.Text("name");
    root.Number("speed", 0.0f);
    // The bounds are inclusive. Both 12 and 2.5 fail with the same message, since a fraction is
    // not rounded.
    root.Integer("count", 1, 9, 1);
    root.Flag("on", false);
    root.Vector3("at", Vec3(0.0f));
    // An absent "items" gives an empty result and skips the block, so the array is optional.
    if (auto items = root.Take("items")) {
        items->ExpectArray();
        for (std::size_t i = 0; i < items->Size(); ++i) {
            JsonReader item = items->Item(i);
            item.ExpectObject();
            item.Text("id");
            // Comes after the item's reads, because a field counts as known once it has been read;
            // called earlier, it would refuse "id" too.
            item.RejectUnknown();
        }
    }
    // Without this last call a stray key such as "colour" would pass unnoticed.
    root.RejectUnknown();
}

// Turns success and failure alike into text, so one table can hold both. Exceptions of other types
// are not caught and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        ReadSample(JsonDocument::Parse(text, "f.json"));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonReader, MalformedInputFailsWithFileLinePointerAndMessage) {
    const struct {
        const char* label;
        const char* text;
        const char* error;
    } cases[] = {
        {"well-formed", "{\"name\": \"a\", \"items\": [{\"id\": \"x\"}]}", "(no error)"},
        {"not JSON", "{\n  \"name\": \"a\",\n  \"speed\": \n}",
         "f.json:4: not valid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        {"empty file", "", "f.json:1: not valid JSON: syntax error while parsing value - unexpected end of input; "
                           "expected '[', '{', or a literal"},
        {"root not an object", "[1]", "f.json:1: expected an object"},
        {"missing field", "{\n  \"speed\": 1\n}", "f.json:1: /name: missing field"},
        {"wrong type", "{\n  \"name\": \"a\",\n  \"speed\": \"fast\"\n}", "f.json:3: /speed: expected a number"},
        {"number out of range", "{\"name\": \"a\", \"speed\": 1e31}", "f.json:1: /speed: number out of range"},
        {"whole number too big", "{\"name\": \"a\",\n\"count\": 12}", "f.json:2: /count: expected a whole number from 1 to 9"},
        {"fraction for a whole number", "{\"name\": \"a\", \"count\": 2.5}",
         "f.json:1: /count: expected a whole number from 1 to 9"},
        {"not a flag", "{\"name\": \"a\", \"on\": 1}", "f.json:1: /on: expected true or false"},
        {"short vector", "{\"name\": \"a\", \"at\": [1, 2]}", "f.json:1: /at: expected [x, y, z]"},
        {"unknown field", "{\n  \"name\": \"a\",\n  \"speed\": 2,\n  \"colour\": 1\n}", "f.json:4: /colour: unknown field"},
        {"escaped pointer", "{\"name\": \"a\",\n\"a/b~c\": 1}", "f.json:2: /a~1b~0c: unknown field"},
        {"bad array item", "{\"name\": \"a\", \"items\": [\n  {\"id\": \"a\"},\n  {\"id\": 3}\n]}",
         "f.json:3: /items/1/id: expected a string"},
        {"missing in an array item", "{\"name\": \"a\", \"items\": [\n  {\"id\": \"a\"},\n  {}\n]}",
         "f.json:3: /items/1/id: missing field"},
        {"not an array", "{\"name\": \"a\",\n \"items\": {}}", "f.json:2: /items: expected an array"},
        // Braces, brackets and quotes inside strings must not throw the line count off.
        {"tricky strings before the fault", "{\"name\": \"x\\\"}{[\",\n\"items\": [\"]\",\n{\"id\": \"b\"}]}",
         "f.json:2: /items/0: expected an object"},
        {"nested fault after a nested value", "{\"name\": \"a\", \"items\": [\n{\"id\": \"a\", \"n\": {\"x\": [1, {}]}}]}",
         "f.json:2: /items/0/n: unknown field"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.label;
}

TEST(JsonReader, FilesThatCannotBeReadNameThemselves) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "json_reader_test";
    std::filesystem::create_directories(dir);
    // One path does not exist and the other is a directory; both must give the same message,
    // without line or pointer.
    for (const std::filesystem::path& file : {dir / "missing.json", dir}) {
        try {
            JsonDocument::Load(file);
            // Reached when nothing was thrown; without it such a load would pass silently.
            ADD_FAILURE() << file << " loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": cannot read the file");
        }
    }
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "bad.json") << "{\n\"name\": 1}";
    try {
        ReadSample(JsonDocument::Load(dir / "bad.json"));
        ADD_FAILURE() << "a bad file passed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "bad.json").string() + ":2: /name: expected a string");
    }
}

TEST(ContentError, LineFormatsAndSeveralProblemsPrintOnePerLine) {
    EXPECT_STREQ(ContentError("scenes.txt", 3, "unknown chunk code \"Q9\"").what(),
                 "scenes.txt:3: unknown chunk code \"Q9\"");
    const ContentError several({{"a.json", 2, "/x", "unknown field"}, {"b.json", 0, "", "cannot read the file"}});
    EXPECT_STREQ(several.what(), "a.json:2: /x: unknown field\nb.json: cannot read the file");
    EXPECT_EQ(several.Problems().size(), 2u);
}

}  // namespace
}  // namespace lw
