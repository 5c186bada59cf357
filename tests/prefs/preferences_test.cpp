// Preference store behaviour seen through its file: round trips, number
// parsing, coalesced saves and the handling of damaged files.
#include "engine/prefs/preferences.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/prefs/temp_folder.h"

namespace lw {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Tests the store mostly by writing with one Preferences object, ending its scope and reading the
// file back through a second object, so that no value can come from the first one's memory. Other
// tests plant file content and watch what opening the store does to File() and BadFile(). The
// inner scopes matter, because destroying a store completes its requested saves. The second
// fixture covers choosing and probing data folders, and restores the environment variables it
// changes.
class PreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_.Path() / "preferences.json"; }
    std::filesystem::path BadFile() const { return folder_.Path() / "preferences.json.bad"; }
    TempFolder folder_;
};

TEST_F(PreferencesTest, EveryTypeSurvivesAReopen) {
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""}, {"utf8", "Grüße ✓ 日本"}, {"quotes", "a\"b\\c\nd\te"}, {"Null", "Null"}};
    // INT_MIN is the edge case for parsing: reading the digits first and negating afterwards would
    // overflow, since 2147483648 does not fit an int.
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0}, {"neg", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    // These are compared for exact equality after the reopen, so the stored text needs enough
    // digits to give back the very same float, even for rounded values such as 0.1f and 1.0f /
    // 3.0f.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f}, {"negative", -3.25f}, {"tiny", 1e-30f}, {"huge", 3.4e38f}, {"third", 1.0f / 3.0f}};
    {
        Preferences prefs(folder_.Path());
        for (const auto& [key, value] : strings) prefs.SetString(key, value);
        for (const auto& [key, value] : ints) prefs.SetInt(key, value);
        for (const auto& [key, value] : floats) prefs.SetFloat(key, value);
        prefs.Save();
        prefs.WaitForWrites();
    }
    Preferences reopened(folder_.Path());
    // The fallbacks differ from the stored values, so a lost entry cannot pass: a missing "empty"
    // would read as "absent", not as "".
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened.GetString(key, "absent"), value) << key;
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(reopened.GetFloat(key, 7.0f), value) << key;

    // Numbers travel as their decimal text, so other tools can read them.
    const auto doc = nlohmann::json::parse(ReadFile(File()));
    // This checks the type as well as the digits, because a JSON number 2147483647 does not
    // compare equal to a string.
    EXPECT_EQ(doc.at("max"), "2147483647");
    EXPECT_EQ(doc.at("negative"), "-3.25");
}

TEST_F(PreferencesTest, NumbersAreReadOnlyFromCleanText) {
    struct Case {
        std::string text;
        int asInt;
        float asFloat;
    };
    // A -1 in a result column means the fallback came back. "2.5" and "1e3" are floats but not
    // ints, 99999999999 is above INT_MAX yet fits a float, and 1e99 is beyond the float limit of
    // about 3.4e38.
    const std::vector<Case> cases = {
        {"42", 42, 42.0f},
        {"-17", -17, -17.0f},
        {"2.5", -1, 2.5f},
        {"1e3", -1, 1000.0f},
        {"99999999999", -1, 99999999999.0f},
        {"", -1, -1.0f},
        {" 12", -1, -1.0f},
        {"12 ", -1, -1.0f},
        {"12abc", -1, -1.0f},
        {"+5", -1, -1.0f},
        {"0x10", -1, -1.0f},
        {"nan", -1, -1.0f},
        {"inf", -1, -1.0f},
        {"1e99", -1, -1.0f},
        {"YES", -1, -1.0f},
    };
    Preferences prefs(folder_.Path());
    for (const Case& c : cases) {
        prefs.SetString("v", c.text);
        EXPECT_EQ(prefs.GetInt("v", -1), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(prefs.GetFloat("v", -1.0f), c.asFloat) << '"' << c.text << '"';
    }
}

TEST_F(PreferencesTest, DeletionsAndAbsentKeys) {
    {
        Preferences prefs(folder_.Path());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetString("a", "fallback"), "fallback");
        prefs.SetString("a", "1");
        prefs.SetString("b", "2");
        prefs.DeleteKey("a");
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.HasKey("b"));
        prefs.Save();
    }
    {
        Preferences prefs(folder_.Path());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetString("b"), "2");
        // Deleting follows the same route as setting: it needs a Save to reach the file, which the
        // third store then reads without "b".
        prefs.DeleteAll();
        prefs.Save();
    }
    Preferences prefs(folder_.Path());
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PreferencesTest, ManySavesEndWithTheLastState) {
    {
        Preferences prefs(folder_.Path());
        // Both keys change before each Save, so both must read 1999 afterwards. If merging saves
        // dropped the last one, a smaller number would remain.
        for (int i = 0; i < 2000; ++i) {
            prefs.SetInt("counter", i);
            prefs.SetString("counter-copy", std::to_string(i));
            prefs.Save();
        }
        // No WaitForWrites: the destructor itself must flush the last state.
    }
    Preferences reopened(folder_.Path());
    EXPECT_EQ(reopened.GetInt("counter"), 1999);
    EXPECT_EQ(reopened.GetString("counter-copy"), "1999");
}

TEST_F(PreferencesTest, ChangesWithoutSaveStayInMemory) {
    {
        Preferences prefs(folder_.Path());
        prefs.SetString("saved", "yes");
        prefs.Save();
        // Finishes the first write before the next SetString, so that the result does not depend
        // on timing.
        prefs.WaitForWrites();
        prefs.SetString("unsaved", "yes");
        EXPECT_EQ(prefs.GetString("unsaved"), "yes");
    }
    Preferences reopened(folder_.Path());
    EXPECT_TRUE(reopened.HasKey("saved"));
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PreferencesTest, DamagedFileReadsEmptyAndIsKeptAside) {
    // One bad part spoils the whole file: {"a":"ok","b":null} holds a good "a", yet HasKey("a")
    // must be false. A top level that is not an object, a value that is not a string and bytes
    // that are not UTF-8 count as damage just as broken JSON does.
    const std::vector<std::string> damaged = {
        "",
        "not json",
        "{\"a\":\"x\"",
        "[\"a\",\"b\"]",
        "\"just a string\"",
        "{\"a\":1}",
        "{\"a\":\"ok\",\"b\":null}",
        "{\"a\":{\"nested\":\"x\"}}",
        "{\"a\":\"\xff\xfe\"}",
    };
    for (const std::string& content : damaged) {
        // Removed in each round so that the checks below can only be met by the copy made in this
        // round.
        std::filesystem::remove(BadFile());
        WriteFile(File(), content);
        {
            Preferences prefs(folder_.Path());
            EXPECT_FALSE(prefs.HasKey("a")) << content;
            // Opening alone moves the damaged file away; the name stays free until the Save below
            // writes a new one.
            EXPECT_FALSE(std::filesystem::exists(File())) << content;
            ASSERT_TRUE(std::filesystem::exists(BadFile())) << content;
            EXPECT_EQ(ReadFile(BadFile()), content);
            prefs.SetString("fresh", "1");
            prefs.Save();
        }
        EXPECT_EQ(ReadFile(BadFile()), content) << "the saved copy must not be overwritten by a save";
        Preferences reopened(folder_.Path());
        EXPECT_EQ(reopened.GetString("fresh"), "1") << content;
    }
}

TEST_F(PreferencesTest, LeftoverTempFilesAreIgnoredAndRemoved) {
    WriteFile(File(), "{\"a\":\"real\"}");
    const auto leftover = folder_.Path() / "preferences.json.tmp-4242-0";
    // This cut-off JSON would count as damage if it were read, so the value must come from File()
    // and no .bad copy may appear. Opening the store is enough to delete it.
    WriteFile(leftover, "{\"a\":\"half wri");
    Preferences prefs(folder_.Path());
    EXPECT_EQ(prefs.GetString("a"), "real");
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_FALSE(std::filesystem::exists(BadFile()));
}

TEST_F(PreferencesTest, MissingFolderIsCreated) {
    // Two levels are missing, so creating just the last one would fail.
    const auto nested = folder_.Path() / "a" / "b";
    {
        Preferences prefs(nested);
        EXPECT_EQ(prefs.Folder(), nested);
        prefs.SetString("k", "v");
        prefs.Save();
    }
    EXPECT_TRUE(std::filesystem::exists(nested / "preferences.json"));
}

TEST_F(PreferencesTest, InvalidUtf8IsStoredReplacedInsteadOfLost) {
    {
        Preferences prefs(folder_.Path());
        prefs.SetString("good", "kept");
        // The literal is split because a hex escape takes in every hex digit that follows, and 'b'
        // is one: "\xffb" would be a single character out of range.
        prefs.SetString("bad", "a\xff" "b");
        prefs.Save();
    }
    Preferences reopened(folder_.Path());
    EXPECT_EQ(reopened.GetString("good"), "kept");
    // The one bad byte becomes three, EF BF BD, which is U+FFFD in UTF-8; its neighbours are
    // untouched.
    EXPECT_EQ(reopened.GetString("bad"), "a\xef\xbf\xbd" "b");
}

// Lets a test change process-wide environment variables without affecting later tests. SetUp
// records both variables before the body runs, and TearDown puts them back, even after a failed
// assertion. A test that changes a further variable must have it remembered first.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Remember("XDG_DATA_HOME");
        Remember("HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void Remember(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        // The text is copied because later setenv or unsetenv calls may invalidate the pointer
        // from getenv. An unset variable is stored as nullopt, so that it is not restored as an
        // empty one.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // nullopt removes the variable, while "" leaves it defined but empty; FollowsXdgThenHome tests
    // both states.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    TempFolder folder_;
};

TEST_F(DataFolderTest, FollowsXdgThenHome) {
    const std::string root = folder_.Path().string();
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::filesystem::path expected;
    };
    // Only an absolute XDG_DATA_HOME wins. Unset, empty and relative values fall back to
    // .local/share under HOME, so "relative/xdg" must not lead to a folder below the working
    // directory.
    const std::vector<Case> cases = {
        {root + "/xdg", root + "/home", folder_.Path() / "xdg" / "laneway"},
        {std::nullopt, root + "/home", folder_.Path() / "home" / ".local" / "share" / "laneway"},
        {"", root + "/home", folder_.Path() / "home" / ".local" / "share" / "laneway"},
        {"relative/xdg", root + "/home", folder_.Path() / "home" / ".local" / "share" / "laneway"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        const std::filesystem::path folder = DefaultDataFolder();
        EXPECT_EQ(folder, c.expected) << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)");
        // DefaultDataFolder has to create the folder as well as name it, since the test itself
        // makes neither the xdg nor the home folder.
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

TEST_F(DataFolderTest, ProblemNamesWhatIsWrong) {
    const std::filesystem::path file = folder_.Path() / "a-file";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // probed. As a regular file it can have no folder created beneath it.
    std::ofstream(file) << "x";
    struct Case {
        std::filesystem::path folder;
        std::string problem;  // "" for a usable folder
    };
    // /proc refuses new files even to root, unlike a folder without write bits.
    const std::vector<Case> cases = {
        {folder_.Path() / "new" / "laneway", ""},
        {file / "laneway", "cannot be created"},
        {file, "is not a folder"},
        {"/proc", "is not writable"},
    };
    for (const Case& c : cases) {
        const std::string problem = DataFolderProblem(c.folder);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.folder;
            // Probing a usable folder also creates it, here both "new" and "laneway".
            EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << c.folder;
            EXPECT_TRUE(std::filesystem::is_empty(c.folder)) << "the write test leaves nothing behind";
        } else {
            // With a start position of 0, rfind can match only at the very beginning, so this
            // tests the prefix and leaves the rest of the message free.
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.folder << ": " << problem;
        }
    }
}

TEST_F(DataFolderTest, StoreWithoutDiskReadsButNeverWrites) {
    {
        Preferences store(folder_.Path());
        store.SetInt("coins", 5);
        store.Save();
    }
    // Taken once the first store is gone, so its own write can no longer move the time.
    const auto before = std::filesystem::last_write_time(folder_.Path() / "preferences.json");
    // Passing false turns off writing but not memory: the 9 set below is read back from this
    // object, while the file keeps its old time.
    Preferences store(folder_.Path(), false);
    EXPECT_EQ(store.GetInt("coins"), 5) << "what was kept before is still read";
    store.SetInt("coins", 9);
    store.Save();
    store.WaitForWrites();
    EXPECT_EQ(store.GetInt("coins"), 9);
    EXPECT_EQ(std::filesystem::last_write_time(folder_.Path() / "preferences.json"), before);
    // The same flag here still yields a non-empty id, but leaves no file from which a later call
    // could read it again.
    const DeviceIdentity id = LoadOrCreateDeviceIdentity(folder_.Path(), "", false);
    EXPECT_FALSE(id.id.empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "device-id"));
}

}  // namespace
}  // namespace lw
