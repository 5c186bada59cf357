// The automatic language choice: the locale variables a Linux desktop sets,
// the code of the language-to-country table they give, the language it
// selects, and what the progress store does with it at the first starts.
#include <string>

#include <gtest/gtest.h>

#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/language/all_languages.h"
#include "game/language/language_choice.h"
#include "tests/game_core/game_core_fixture.h"
#include "tests/language/language_test_support.h"

namespace lw::test {
namespace {

// One environment, its values in the order LC_ALL, LC_MESSAGES, LANG, with the code it must give.
// An index of -1 means that no language is chosen automatically.
struct ChoiceCase {
    LocaleEnvironment env;
    const char* code;
    int index;
};

TEST(LanguageChoice, LocaleVariablesGiveTheTablesCodeAndLanguage) {
    // Code and index are separate results: Italian has the code IT but no texts in the table, so
    // its index is -1, and English also gives -1. The language part decides, not the country:
    // ca_ES gives ES and eu_ES gives US, though both name the same country.
    const ChoiceCase cases[] = {
        {{"", "", ""}, "Null", -1},
        {{"", "", "C"}, "Null", -1},
        {{"", "", "C.UTF-8"}, "Null", -1},
        {{"", "", "POSIX"}, "Null", -1},
        {{"", "", "en_US.UTF-8"}, "US", -1},
        {{"", "", "en_GB"}, "US", -1},
        {{"", "", "ru_RU.UTF-8"}, "RU", 1},
        {{"", "", "fr_CA"}, "FR", 2},
        {{"", "", "de_AT.UTF-8"}, "DE", 3},
        {{"", "", "es_MX"}, "ES", 4},
        {{"", "", "ca_ES.UTF-8"}, "ES", 4},
        {{"", "", "eu_ES"}, "US", -1},
        {{"", "", "pt_BR.UTF-8"}, "PT", 5},
        {{"", "", "ar_EG"}, "SA", 6},
        {{"", "", "ja_JP"}, "JP", 7},
        {{"", "", "ko_KR.UTF-8"}, "KR", 8},
        {{"", "", "zh_CN"}, "CN", 9},
        {{"", "", "zh_TW.UTF-8"}, "CN", 9},
        {{"", "", "zh"}, "CN", 9},
        {{"", "", "vi_VN"}, "VN", 10},
        {{"", "", "it_IT.UTF-8"}, "IT", -1},
        {{"", "", "cs_CZ"}, "HK", -1},
        {{"", "", "sr_RS@latin"}, "SP", -1},
        {{"", "", "nb_NO.UTF-8"}, "NO", -1},
        {{"", "", "xx_YY"}, "Null", -1},
        {{"", "", "RU_ru"}, "RU", 1},
        {{"ja_JP.UTF-8", "", "de_DE.UTF-8"}, "JP", 7},  // LC_ALL first
        {{"", "ko_KR", "de_DE"}, "KR", 8},              // then LC_MESSAGES
        {{"C", "fr_FR", "fr_FR"}, "Null", -1},          // an explicit C wins
        {{"", "C.UTF-8", "vi_VN"}, "Null", -1},
    };
    for (const auto& c : cases) {
        const DeviceLanguageChoice choice = ChooseDeviceLanguage(c.env);
        // Spells out the three variables, since a failing row could not be told from its
        // neighbours by the code alone.
        const std::string label = "LC_ALL=" + c.env.lcAll + " LC_MESSAGES=" + c.env.lcMessages + " LANG=" + c.env.lang;
        EXPECT_EQ(choice.code, c.code) << label;
        EXPECT_EQ(choice.index, c.index) << label;
    }
}

// Starts one step later than the test above, from the language's name. A name without an entry
// gives "Null" rather than an error.
TEST(LanguageChoice, TableNamesGiveTheirCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Bulgarian", "BJ"}, {"Greek", "JR"}, {"Dutch", "BE"}, {"Faroese", "FU"}, {"Basque", "US"},
        {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"}, {"Unknown", "Null"}, {"Klingon", "Null"},
    };
    for (const auto& [language, code] : cases) EXPECT_EQ(ToCountryCode(language), code) << language;
}

// The first starts through the progress store, with the shipped texts behind the
// no-name rule.
class LanguageStartTest : public GameCoreTest {
protected:
    // The texts must be loaded before the starts, because the name of an unnamed player is taken
    // from them.
    static void SetUpTestSuite() { LoadShippedLanguages(); }

    // Plays one launch of the game on a device with the given LANG. The environment is connected
    // before the relaunch, since the choice is made during it. Calling it twice in a test stands
    // for two launches with the same saved progress.
    void Start(const std::string& lang) {
        ConnectLanguagesToStore({"", "", lang});
        Relaunch();
    }
    std::string Stored(const char* key) { return SaveLoadData::LoadData(key, true); }
};

TEST_F(LanguageStartTest, CatalanDeviceStartsInSpanishOnce) {
    Start("ca_ES.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 4);
    EXPECT_EQ(Stored("SaveSetLanguage"), "ES");
    EXPECT_EQ(Stored("SaveCheckLanguage"), "0");
    // The first start saved "0" as the check flag, which ends the automatic choice, so the Russian
    // device no longer changes the Spanish index 4.
    Start("ru_RU.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 4) << "the automatic choice never runs again";
}

TEST_F(LanguageStartTest, EnglishDeviceKeepsAsking) {
    Start("en_US.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 0);
    // English gives no index, so nothing was chosen: the language stays at 0 and the flag stays
    // open for the next start.
    EXPECT_NE(Stored("SaveCheckLanguage"), "0");
    Start("ja_JP.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 7) << "still asking, so a later match is taken";
}

TEST_F(LanguageStartTest, UnnamedPlayerTakesTheChosenLanguagesNoName) {
    Start("ja_JP.UTF-8");
    EXPECT_EQ(Modules::fbName, AllLanguages::Get("topNoName", 7));
    // Shows that the first check means something: if both languages had the same no-name text, it
    // would pass without the language being applied.
    EXPECT_NE(Modules::fbName, AllLanguages::Get("topNoName", 0));
}

}  // namespace
}  // namespace lw::test
