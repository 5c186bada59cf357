// Broken language files, made from a temporary copy of the shipped ones: each
// fault stops the load with a message naming the file and the key, and the
// table in use stays as it was.
#include <filesystem>
#include <cctype>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "tests/language/language_test_support.h"
#include "tests/prefs/temp_folder.h"

namespace lw::test {
namespace {

using nlohmann::json;

// The members are public because the table of faults below holds functions that get the fixture as
// an argument and call Edit on it from outside the class.
class LanguageFilesTest : public ::testing::Test {
public:
    // The load reads the invite reward from the modules, so they are reset before each test gets
    // its own copy of the files.
    void SetUp() override {
        ResetModules();
        FreshCopy();
    }

    // Empties the folder before copying, because copy_file throws when the target already exists.
    // This also undoes edits and brings back removed files.
    void FreshCopy() {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            std::filesystem::remove(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(LanguageDir()))
            std::filesystem::copy_file(entry.path(), folder_.Path() / entry.path().filename());
    }

    // Parses the file, lets the caller change the document and writes it back indented. It needs a
    // file that is still valid JSON; faults in the syntax itself have to be written as raw text.
    void Edit(const std::string& code, const std::function<void(json&)>& change) {
        const auto file = folder_.Path() / (code + ".json");
        json doc = json::parse(ReadFile(file));
        change(doc);
        WriteFile(file, doc.dump(2));
    }

    // The load's error text, or "" when it loaded.
    std::string LoadError() {
        // Only a ContentError is turned into text. Another exception would leave the helper and
        // fail the test, so a crash in the load cannot pass for a reported fault.
        try {
            AllLanguages::Load(folder_.Path());
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    // A new folder for each test, as the test framework creates a new fixture object every time.
    TempFolder folder_;
};

// The control case: the untouched copy loads, so the errors in the other tests come from their
// edits.
TEST_F(LanguageFilesTest, TheCopyLoads) { EXPECT_EQ(LoadError(), ""); }

// "FR.json:12: /menuPlay: ..." as "FR.json: /menuPlay: ...": the lines move
// whenever a text is added, the reader's own tests pin them.
std::string WithoutLines(std::string error) {
    for (std::size_t at = error.find(".json:"); at != std::string::npos; at = error.find(".json:", at + 1)) {
        // Skips the 6 characters of ".json:" to where a line number would start.
        const std::size_t digits = at + 6;
        std::size_t end = digits;
        while (end < error.size() && std::isdigit(static_cast<unsigned char>(error[end]))) ++end;
        // Erases the digits and the colon after them: in "FR.json:12: /menuPlay" that is the three
        // characters "12:". A message without a number, such as the one for a file that cannot be
        // read, has no digits here and stays as it is.
        if (end > digits && end < error.size() && error[end] == ':') error.erase(digits, end - digits + 1);
    }
    return error;
}

// One fault and the message it must cause. The function gets both the fixture and the folder:
// edits go through the fixture, while raw content and removed files need only the path.
struct BrokenFile {
    const char* what;
    std::function<void(LanguageFilesTest&, const std::filesystem::path&)> breakIt;
    const char* message;  // must appear in the error
};

TEST_F(LanguageFilesTest, EachFaultNamesTheFileAndTheKey) {
    // Captures by copy, because the returned function runs long after these parameters are gone.
    auto edit = [](const char* code, std::function<void(json&)> change) {
        return [code, change](LanguageFilesTest& t, const std::filesystem::path&) { t.Edit(code, change); };
    };
    // Writes the content as given, without parsing it, which is the only way to produce files that
    // are not JSON or not UTF-8.
    auto raw = [](const char* code, std::string content) {
        return [code, content](LanguageFilesTest&, const std::filesystem::path& dir) {
            WriteFile(dir / (std::string(code) + ".json"), content);
        };
    };
    // The faults fall into groups: wrong shape or type, texts that differ from English in
    // placeholders, markup or markers, and files that cannot be parsed. Dropping item 6 of
    // heroInfoHero leaves 6 texts where 7 are expected. English itself is checked too, as its
    // misspelt placeholder shows.
    const BrokenFile cases[] = {
        {"missing key", edit("FR", [](json& d) { d.erase("menuPlay"); }), "FR.json: /menuPlay: missing key"},
        {"missing file", [](LanguageFilesTest&, const std::filesystem::path& dir) {
             std::filesystem::remove(dir / "JP.json"); }, "JP.json: cannot read the file"},
        {"number instead of text", edit("DE", [](json& d) { d["menuPlay"] = 5; }), "DE.json: /menuPlay: expected a text"},
        {"nested key as text", edit("SA", [](json& d) { d["shopPackage"] = "PACK"; }),
         "SA.json: /shopPackage: expected an array of 3 texts"},
        {"nested item missing", edit("KR", [](json& d) { d["heroInfoHero"].erase(6); }),
         "KR.json: /heroInfoHero: expected an array of 7 texts"},
        {"nested item not text", edit("CN", [](json& d) { d["shopPackage"][1] = nullptr; }),
         "CN.json: /shopPackage/1: expected a text"},
        {"empty text", edit("SA", [](json& d) { d["menuOn"] = ""; }), "SA.json: /menuOn: empty text"},
        {"unknown key", edit("FR", [](json& d) { d["menuPlayy"] = "JOUER"; }), "FR.json: /menuPlayy: unknown key"},
        {"lost placeholder", edit("VN", [](json& d) { d["menuInforEnd"] = "điểm, còn bạn thì sao?"; }),
         "VN.json: /menuInforEnd: placeholders none, English has gameName"},
        {"lost reward", edit("RU", [](json& d) { d["menuNoteInvite"] = "Приглашайте друзей <color=green>(монеты)</color>."; }),
         "RU.json: /menuNoteInvite: placeholders"},
        {"lost closing tag", edit("ES", [](json& d) { d["playUseHoverboard"] = "Toca dos veces\n<color=lime>HOVERBOARD"; }),
         "ES.json: /playUseHoverboard: unbalanced <color> markup"},
        {"other colour", edit("PT", [](json& d) { d["playUseHoverboard"] = "Toque duas vezes\n<color=red>SKATE</color>"; }),
         "PT.json: /playUseHoverboard: markup </color> <color=red>, English has </color> <color=lime>"},
        {"lost marker", edit("PT", [](json& d) { d["playWinXTimes"] = "VENÇA N VEZES"; }),
         "PT.json: /playWinXTimes: lacks \"?\""},
        {"nested item lost placeholder", edit("JP", [](json& d) { d["heroInfoHoverboard"][0] = "{gameName}"; }),
         "JP.json: /heroInfoHoverboard/0: placeholders gameName, English has none"},
        {"misspelt placeholder", edit("EN", [](json& d) { d["menuPlay"] = "{gamename}"; }),
         "EN.json: /menuPlay: unknown placeholder {gamename}"},
        {"not JSON", raw("RU", "{\"menuPlay\": "), "RU.json: not valid JSON"},
        {"not UTF-8", raw("DE", "{\"menuPlay\": \"SPIEL\xff\"}"), "DE.json: not valid JSON"},
        {"not an object", raw("KR", "[\"PLAY\"]"), "KR.json: expected an object"},
    };
    for (const auto& c : cases) {
        // Restores the files first, so each case is judged with its own fault alone.
        FreshCopy();
        c.breakIt(*this, folder_.Path());
        const std::string error = LoadError();
        // Searches for the message inside the error instead of comparing the whole, so further
        // lines in the report do not matter.
        EXPECT_NE(WithoutLines(error).find(c.message), std::string::npos) << c.what << ": got\n" << error;
    }
}

TEST_F(LanguageFilesTest, AFailedLoadKeepsTheTableInUse) {
    // Puts the shipped texts into use first, so the checks below know which table must survive.
    ASSERT_EQ(LoadError(), "");
    Edit("FR", [](json& d) { d.erase("menuShop"); });
    // This edit is valid by itself. Because French is broken, it must not get through either:
    // "PLAY" stays, which shows that the table is replaced as a whole or not at all.
    Edit("EN", [](json& d) { d["menuPlay"] = "GO"; });
    EXPECT_NE(LoadError(), "");
    EXPECT_EQ(AllLanguages::Get("menuPlay", 0), "PLAY");
    EXPECT_FALSE(AllLanguages::Get("menuShop", 2).empty());
}

// The two faults lie in different files, so the load must go on after the first and collect them
// all in one error.
TEST_F(LanguageFilesTest, EveryFaultIsListed) {
    Edit("FR", [](json& d) { d.erase("menuShop"); });
    Edit("VN", [](json& d) { d["menuOn"] = 1; });
    const std::string error = LoadError();
    // A missing key is reported at the line of the object that lacks it.
    EXPECT_NE(error.find("FR.json:1: /menuShop: missing key"), std::string::npos) << error;
    EXPECT_NE(WithoutLines(error).find("VN.json: /menuOn: expected a text"), std::string::npos) << error;
}

TEST_F(LanguageFilesTest, TheRewardIsReadWhenTheTableIsBuilt) {
    Modules::coinBonusInvite = 450;
    ASSERT_EQ(LoadError(), "");
    // Set back after the load and before the lookup: the text must still say 450, because the
    // amount was written into it when the table was built.
    Modules::coinBonusInvite = 300;
    EXPECT_NE(AllLanguages::Get("menuNoteInvite", 1).find("450"), std::string::npos);
    // The table outlives this test, so the shipped files are loaded again with the reward at 300;
    // otherwise later tests would read 450.
    AllLanguages::Load(LanguageDir());
}

}  // namespace
}  // namespace lw::test
