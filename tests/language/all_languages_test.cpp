// The shipped table: its shape, every text present in every language, the
// English texts the game is specified with, composed texts, scripts, and the
// fallbacks of the lookups.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/utf8.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "game/language/language_keys.h"
#include "tests/language/language_test_support.h"

namespace lw::test {
namespace {

// The table and its settings are static and shared by the whole program. The suite loads it once,
// and the tests then change only what TearDown puts back.
class AllLanguagesTest : public ::testing::Test {
protected:
    // The modules are reset before the load because the table takes the invite reward from them
    // while it is built.
    static void SetUpTestSuite() {
        ResetModules();
        LoadShippedLanguages();
    }
    // Undoes what single tests change, so that their order does not matter: the English texts
    // expect the name "Laneway", the font test starts from empty lists, and the lookup through the
    // current language starts from index 0.
    void TearDown() override {
        AllLanguages::SetGameName("Laneway");
        AllLanguages::listFontLangA.clear();
        AllLanguages::listFontLangB.clear();
        AllLanguages::listIconLang.clear();
        Modules::indexLanguage = 0;
    }
};

TEST(LanguageTableShape, KeysAreTheTablesOwn) {
    // A set drops duplicates, so equal sizes prove the keys unique. The set is used again below to
    // check that the nested keys are also in the main list.
    std::set<std::string_view> unique(kLanguageKeys.begin(), kLanguageKeys.end());
    EXPECT_EQ(unique.size(), kLanguageKeys.size()) << "no key is listed twice";
    const std::pair<std::string_view, int> nested[] = {
        {"heroInfoHero", 7}, {"heroInfoHoverboard", 10}, {"shopPackage", 3},
        {"otherNameItemBonus", 5}, {"otherInfoItemBonus", 5}};
    // Must stop the test on a mismatch, since the loop indexes both lists up to the same length.
    ASSERT_EQ(kNestedLanguageKeys.size(), std::size(nested));
    for (std::size_t i = 0; i < std::size(nested); ++i) {
        EXPECT_EQ(kNestedLanguageKeys[i].key, nested[i].first);
        EXPECT_EQ(kNestedLanguageKeys[i].items, nested[i].second) << nested[i].first;
        EXPECT_TRUE(unique.count(nested[i].first)) << nested[i].first << " is also a key";
    }
}

TEST(LanguageTableShape, LanguagesInTableOrder) {
    // The position in this list is the language index used throughout: EN is 0, RU 1, DE 3 and VN
    // 10. Reordering it would change the meaning of stored and tested indices.
    const std::vector<std::string> codes{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    ASSERT_EQ(AllLanguages::listLanguage.size(), 11u);
    EXPECT_EQ(AllLanguages::listLanguage[0], "English");
    EXPECT_EQ(AllLanguages::listLanguage[6], "عربى");
    EXPECT_EQ(AllLanguages::listLanguage[10], "Tiếng Việt");
    EXPECT_EQ(AllLanguages::listSupport, std::vector<bool>(11, true));
}

TEST_F(AllLanguagesTest, EveryKeyHasElevenNonEmptyTexts) {
    for (const std::string_view key : kLanguageKeys) {
        // A key has one text unless the nested list gives it more. heroInfoHero, for example, has
        // 7 items, so 7 times 11 languages gives 77 texts to check.
        int items = 1;
        for (const auto& nested : kNestedLanguageKeys)
            if (nested.key == key) items = nested.items;
        // Stops here on a wrong count, so the loop below does not report a row of empty texts for
        // items that do not exist.
        ASSERT_EQ(AllLanguages::ItemCount(key), items) << key;
        for (int item = 0; item < items; ++item)
            for (int lang = 0; lang < kLanguageCount; ++lang)
                EXPECT_FALSE(AllLanguages::Get(key, item, lang).empty())
                    << key << "[" << item << "] in " << AllLanguages::listLangShort[lang];
    }
}

TEST_F(AllLanguagesTest, EnglishTextsAreTheSpecifiedOnes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"menuWaitMoment", "Wait a moment..."},
        {"menuTapToPlay", "Tap to play"},
        {"menuOnline", "ONLINE"},
        {"menuFindOpponents", "FIND OPPONENTS"},
        {"menuCompititor", "COMPETITOR\n(Need to reset)"},
        {"menuNoteInvite", "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more "
                           "friends you invite, the more coins you will get."},
        {"menuInforDetail", "Laneway is a fun, addicting, endless running game."},
        {"menuInforStart", "I scored"},
        {"menuInforEnd", "points, in Laneway, what about you?"},
        {"playWinXTimes", "WIN ? TIMES"},
        {"playUseHoverboard", "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
        {"playSaveMe", "Save me!"},
        {"topLoginFacebook", "FACEBOOK LOG IN"},
        {"topNoteGetEnd", "COINS IMMEDIATELY"},
        {"shopEndKeysPurchase", "keys right after the purchase."},
        {"otherTapOpen", "Tap to open!"},
        {"notifiTitle", "Laneway"},
        {"notifiContent", "You can be the best! Hurry back and put your skills at test!"},
    };
    // With two arguments, Get takes the key and the language and reads a plain text; the checks
    // below use the three-argument form, where the item comes before the language.
    for (const auto& [key, english] : cases) EXPECT_EQ(AllLanguages::Get(key, 0), english) << key;
    // Nested texts count from 0: item 2 of shopPackage is the third package, and the last argument
    // 0 is English.
    EXPECT_EQ(AllLanguages::Get("heroInfoHero", 0, 0),
              "Name: Max\nMale\nEuropian\n14 years old\nHeight: 145 cm\nWeight: 45 kg\nHobbies: Parkour");
    EXPECT_EQ(AllLanguages::Get("otherNameItemBonus", 4, 0), "SCOREBOOSTER");
    EXPECT_EQ(AllLanguages::Get("shopPackage", 2, 0), "LAVISH PACKAGE");
}

TEST_F(AllLanguagesTest, ComposedTextsCarryTheNameAndTheRewardInEveryLanguage) {
    // The name is changed after the table was loaded, and the texts must carry the new one without
    // another load. The invite reward behaves differently: it is fixed when the table is built.
    AllLanguages::SetGameName("Zigzag Alley");
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        const std::string& code = AllLanguages::listLangShort[lang];
        EXPECT_EQ(AllLanguages::Get("notifiTitle", lang), "Zigzag Alley") << code;
        for (const char* key : {"menuInforDetail", "menuInforEnd"})
            EXPECT_NE(AllLanguages::Get(key, lang).find("Zigzag Alley"), std::string::npos) << key << " " << code;
        const std::string& invite = AllLanguages::Get("menuNoteInvite", lang);
        EXPECT_NE(invite.find("300"), std::string::npos) << code;
        EXPECT_NE(invite.find("<color=green>"), std::string::npos) << code;
        // Compares positions in the text: the amount must come before the closing tag, or a
        // translation has moved it out of the coloured part.
        EXPECT_LT(invite.find("300"), invite.find("</color>")) << "the reward stays green in " << code;
        EXPECT_NE(AllLanguages::Get("playWinXTimes", lang).find('?'), std::string::npos) << code;
        EXPECT_NE(AllLanguages::Get("playUseHoverboard", lang).find("<color=lime>"), std::string::npos) << code;
    }
}

// A code point inside one of the ranges.
using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// Decodes UTF-8 by hand and returns at the first code point inside a range, so one fitting
// character is enough and Latin words in the same text do no harm. An empty text gives false. The
// input must be well-formed, since the lead byte alone decides the length.
bool HasScript(const std::string& text, const Ranges& ranges) {
    for (std::size_t i = 0; i < text.size();) {
        // Without the cast, bytes above 0x7F would be negative where char is signed and would pass
        // for ASCII.
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For the bytes D0 9F, D0 leaves 0x10; shifted by 6 and joined with 0x1F it
        // gives 0x41F, a Cyrillic letter.
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second condition stops at the end of the text if a sequence is cut short.
        for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        for (const auto& [low, high] : ranges)
            if (cp >= low && cp <= high) return true;
        i += static_cast<std::size_t>(length);
    }
    return false;
}

TEST_F(AllLanguagesTest, EveryTextIsWrittenInItsLanguagesScript) {
    // Only languages with a script of their own can be told apart this way. French, German,
    // Spanish, Portuguese and Vietnamese use Latin letters like English and are left to the
    // comparison with English below.
    const std::pair<int, Ranges> scripts[] = {
        {1, {{0x0400, 0x04FF}}},                    // Cyrillic
        {6, {{0x0600, 0x06FF}}},                    // Arabic
        {7, {{0x3040, 0x30FF}, {0x4E00, 0x9FFF}}},  // kana, kanji
        {8, {{0xAC00, 0xD7A3}}},                    // hangul
        {9, {{0x4E00, 0x9FFF}}},                    // han
    };
    for (const auto& [lang, ranges] : scripts)
        for (const std::string_view key : kLanguageKeys) {
            if (key == "notifiTitle") continue;  // the product name alone
            for (int item = 0; item < AllLanguages::ItemCount(key); ++item)
                EXPECT_TRUE(HasScript(AllLanguages::Get(key, item, lang), ranges))
                    << key << "[" << item << "] in " << AllLanguages::listLangShort[lang] << ": "
                    << AllLanguages::Get(key, item, lang);
        }
}

TEST_F(AllLanguagesTest, LongerEnglishTextsAreNeverLeftUntranslated) {
    for (const std::string_view key : kLanguageKeys)
        for (int item = 0; item < AllLanguages::ItemCount(key); ++item) {
            const std::string& english = AllLanguages::Get(key, item, 0);
            // Two spaces mean at least three words: "Tap to play" is compared, "FIND OPPONENTS"
            // and "ONLINE" are not, because short labels may rightly be the same in two languages.
            if (std::count(english.begin(), english.end(), ' ') < 2) continue;
            for (int lang = 1; lang < kLanguageCount; ++lang)
                EXPECT_NE(AllLanguages::Get(key, item, lang), english)
                    << key << "[" << item << "] in " << AllLanguages::listLangShort[lang];
        }
}

// The missions dialog tells a held goal by its button reading "cancel" in any
// language, so no language's "apply" may read like another's "cancel".
TEST_F(AllLanguagesTest, ApplyNeverReadsAsCancelInAnyLanguage) {
    // Compares 11 by 11 pairs, including each language with itself, as the dialog's check does not
    // depend on which language the button was written in.
    for (int apply = 0; apply < kLanguageCount; ++apply)
        for (int cancel = 0; cancel < kLanguageCount; ++cancel)
            EXPECT_NE(AllLanguages::Get("menuApply", apply), AllLanguages::Get("menuCancel", cancel))
                << AllLanguages::listLangShort[apply] << " / " << AllLanguages::listLangShort[cancel];
}

TEST_F(AllLanguagesTest, IndicesOutsideTheTableReadEnglish) {
    // Valid indices run from 0 to 10, so -1 and 11 are the nearest ones outside; 1000 is far
    // beyond. Each lookup falls back to English instead of failing.
    for (const int index : {-1, 11, 1000}) {
        EXPECT_EQ(AllLanguages::Get("menuPlay", index), "PLAY") << index;
        EXPECT_EQ(AllLanguages::Get("shopPackage", 1, index), "BIG PACKAGE") << index;
        EXPECT_EQ(AllLanguages::LangShort(index), "EN") << index;
    }
    // Text reads the current language at the time of the call and has the same fallback: 42 gives
    // English, 3 gives German.
    Modules::indexLanguage = 42;
    EXPECT_EQ(AllLanguages::Text("menuShop"), "SHOP");
    Modules::indexLanguage = 3;
    EXPECT_EQ(AllLanguages::Text("menuShop"), AllLanguages::Get("menuShop", 3));
}

// Unlike a wrong language, a wrong key or item has no fallback and reads as an empty text.
// shopPackage has items 0 to 2, so 3 and -1 both miss.
TEST_F(AllLanguagesTest, UnknownKeysAndItemsReadEmpty) {
    EXPECT_EQ(AllLanguages::Get("menuPlayy", 0), "");
    EXPECT_EQ(AllLanguages::Get("shopPackage", 3, 0), "");
    EXPECT_EQ(AllLanguages::Get("shopPackage", -1, 0), "");
    EXPECT_EQ(AllLanguages::ItemCount("nothing"), 0);
}

TEST_F(AllLanguagesTest, FontsAndFlagsFallBackWhenTheListsAreShort) {
    // Relies on the font lists being empty at the start of the test, which TearDown ensures.
    EXPECT_EQ(AllLanguages::FontA(7), kDefaultFont) << "no fonts handed over yet";
    AllLanguages::listFontLangA = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    AllLanguages::listFontLangB = {30, 31, 32};
    AllLanguages::listIconLang = {"flag_en", "flag_ru"};
    // The three lists differ in length to separate the rules. Index 7 has its own A font, 17, but
    // lies past the three B fonts and gets the first, 30, while a missing icon is an empty name.
    // Only an empty font list gives the default font.
    const struct {
        int index;
        FontId a, b;
        const char* icon;
    } cases[] = {{0, 10, 30, "flag_en"}, {1, 11, 31, "flag_ru"}, {7, 17, 30, ""}, {11, 10, 30, ""}, {-1, 10, 30, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(AllLanguages::FontA(c.index), c.a) << c.index;
        EXPECT_EQ(AllLanguages::FontB(c.index), c.b) << c.index;
        EXPECT_EQ(AllLanguages::IconLang(c.index), c.icon) << c.index;
    }
}

}  // namespace
}  // namespace lw::test
