// The store's text, written by hand into a reused buffer, is the JSON the
// library would write, and any bytes a caller stores come back as UTF-8.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/store_text.h"

namespace lw {
namespace {

// Checks the hand-written serializer against nlohmann::json: both must give the same text for the
// same values, and ParseStoreText must turn it back into an equal map. The second test sends
// broken byte sequences through StoreText and the parser, and expects replacement characters
// instead of a failure.
TEST(StoreText, WrittenAsTheJsonLibraryWritesIt) {
    const StoreValues cases[] = {
        {},
        {{"SaveKey", "12"}},
        {{"quote\"key", "a\"b\\c"}, {"controls", std::string("\b\f\n\r\t\x01\x1f\x7f", 8)}, {"nul", std::string(1, '\0')}},
        {{"Grüße", "✓ 日本 \xf0\x9f\x8f\x83"}, {"SaveCodeRunTerrain", std::string(300, 'x')}},
    };
    // Shared by all rounds and never cleared here, so WriteStoreText must replace the old
    // contents, not append to them.
    std::string text = "left over from an earlier save";
    for (const StoreValues& values : cases) {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, value] : values) doc[key] = value;
        WriteStoreText(values, text);
        EXPECT_EQ(text, doc.dump(1, '\t') + "\n");
        EXPECT_EQ(ParseStoreText(text), values);
    }
}

TEST(StoreText, BytesThatAreNotUtf8ComeBackReplaced) {
    const std::string replaced = "\xef\xbf\xbd";
    // Each rejected byte gives its own U+FFFD, not one per sequence: the three surrogate bytes ED
    // A0 80 yield three, and the cut-off E6 97 yields two.
    const struct {
        const char* what;
        std::string stored;
        std::string read;
    } cases[] = {
        {"lone continuation", "a\x80z", "a" + replaced + "z"},
        {"overlong", "\xc0\xaf", replaced + replaced},
        {"surrogate", "\xed\xa0\x80", replaced + replaced + replaced},
        {"past U+10FFFF", "\xf4\x90\x80\x80", replaced + replaced + replaced + replaced},
        {"cut short at the end", "ok\xe6\x97", "ok" + replaced + replaced},
        {"valid around", "\xc3\xa9\xff\xe2\x9c\x93", "\xc3\xa9" + replaced + "\xe2\x9c\x93"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = ParseStoreText(StoreText({{"k", c.stored}}));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->at("k"), c.read);
    }
}

}  // namespace
}  // namespace lw
