// The tamper copy: its alphabet, key fitting, round trip and the store check.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/core/save_load_data.h"
#include "tests/game_core/game_core_fixture.h"

namespace lw {
namespace {

TEST(TamperAlphabet, HoldsTheSixtySevenDistinctCharacters) {
    const std::set<char> distinct(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end());
    EXPECT_EQ(distinct.size(), 67u);
    for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(distinct.count(c)) << c;
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(distinct.count(c)) << c;
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(distinct.count(c)) << c;
    for (char c : std::string(",-./;")) EXPECT_TRUE(distinct.count(c)) << c;
}

TEST(TamperCopy, KnownCiphertextsStayFixed) {
    // These pin the stored format: if one changes, existing stores break.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("0", "00000"), "0");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("5000", "a1B2c"), "f1B2");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("001;002", "a1B2c"), "a1C1ca3");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere(";", "1"), "0") << "positions wrap around the alphabet";
}

TEST(TamperCopy, RoundTripsAlphabetTextAndDropsOtherCharacters) {
    const struct { const char* text; const char* key; const char* back; } cases[] = {
        {"1234", "a1B2c", "1234"},
        {"-12346", "a1B2c", "-12346"},
        {"001;002;007", "zzzzz", "001;002;007"},
        {"YES", "a", "YES"},
        {"Null", "ABCDEFGHIJ", "Null"},
        // Dropped characters shift the key under what follows them, so only a
        // uniform key gives the rest back unchanged; the copy never matches.
        {"Play 12", "zzzzz", "Play12"},
        {"Play 12", "a1B2c", "Play;Y"},
        {"caf\xc3\xa9", "a1B2c", "caf"},
        {"", "a1B2c", ""},
    };
    for (const auto& c : cases) {
        const std::string sealed = SaveLoadData::MaHoaVigenere(c.text, c.key);
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(sealed, c.key), c.back) << "\"" << c.text << "\" with key " << c.key;
    }
}

TEST(TamperCopy, KeyIsFittedToTheTextLength) {
    using V = std::vector<int>;
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abc", "12345"), (V{1, 2, 3})) << "a long key is cut";
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcde", "12"), (V{1, 2, 1, 2, 1})) << "a short key repeats";
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcd", "1_2_"), (V{1, 2, 0, 0}))
        << "characters outside the alphabet are skipped and leave zeros at the tail";
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("ab", ""), (V{0, 0}));
}

TEST(TamperCopy, KeyComesFromTheFirstFiveCharactersOfTheDevice) {
    const struct { const char* id; const char* key; } cases[] = {
        {"a1B2c3D4e5", "a1B2c"}, {"abcde", "abcde"}, {"ab", "ababa"}, {"x", "xxxxx"}, {"", "00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveLoadData::KeyFromDeviceId(c.id), c.key) << "id \"" << c.id << "\"";
}

class StoreCheckTest : public test::GameCoreTest {};

TEST_F(StoreCheckTest, AcceptsOnlyValuesWhoseCopyAgrees) {
    SaveLoadData::SaveData("SaveCoin", "250", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "250");
    EXPECT_EQ(Store().GetString("SaveCoinmh"), SaveLoadData::MaHoaVigenere("250", SaveLoadData::khoaBiMat));

    Store().SetString("SaveCoin", "99999");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "") << "hand-edited value";
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), "99999") << "unchecked reads see the raw value";

    Store().SetString("SaveKey", "3");
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "") << "value without a copy";

    SaveLoadData::SaveData("SaveSkis", "7", true);
    SaveLoadData::DeleteVar("SaveSkis");
    EXPECT_FALSE(Store().HasKey("SaveSkis"));
    EXPECT_FALSE(Store().HasKey("SaveSkismh"));
}

}  // namespace
}  // namespace lw
