// The progress store: every encoding read back after a restart, the defaults
// of a fresh, edited or foreign store, and the version, day-change, language
// and date-record rules.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "tests/game_core/game_core_fixture.h"

namespace lw {
namespace {

using M = Modules;

// Adds only a suite name. The shared fixture supplies Store(), the clock now_ that the tests move,
// and Relaunch(), which loads the fields again from the store as a new start would.
class ProgressStoreTest : public test::GameCoreTest {};

TEST_F(ProgressStoreTest, EveryEncodingReadsBackAfterARestart) {
    // Each row is checked twice: the exact text under its key right after saving, then the field
    // after a restart. Fractions are kept as whole thousandths, so -12.3456 is stored as -12346
    // and returns as -12.346. The values 0.0625 and 0.1875 are exact in binary, which makes 62.5
    // and 187.5 true halves that go to the even 62 and 188.
    const struct {
        const char* what;
        std::function<void()> change;  // sets the field and saves it
        const char* key;
        const char* stored;
        std::function<bool()> readBack;
    } cases[] = {
        {"int", [] { M::totalCoin = 12345; M::SaveCoin(); }, "SaveCoin", "12345", [] { return M::totalCoin == 12345; }},
        {"negative int", [] { M::totalKey = -3; M::SaveKey(); }, "SaveKey", "-3", [] { return M::totalKey == -3; }},
        {"largest int", [] { M::totalSkis = 2147483647; M::SaveSkis(); }, "SaveSkis", "2147483647",
         [] { return M::totalSkis == 2147483647; }},
        {"best score rounds half to even", [] { M::totalScore = 2.5f; M::SaveScore(); }, "SaveScore", "2",
         [] { return M::totalScore == 2.0f; }},
        {"best score rounds half up to even", [] { M::totalScore = 3.5f; M::SaveScore(); }, "SaveScore", "4",
         [] { return M::totalScore == 4.0f; }},
        {"thousandths, negative", [] { M::pointRunTerrain = -12.3456f; M::SavePointRunTerrain(); },
         "SavePointRunTerrain", "-12346", [] { return M::pointRunTerrain == -12.346f; }},
        {"thousandths, half down to even", [] { M::pointHeroTerrain = 0.0625f; M::SavePointHeroTerrain(); },
         "SavePointHeroTerrain", "62", [] { return M::pointHeroTerrain == 0.062f; }},
        {"thousandths, half up to even", [] { M::pointHeroTerrain = 0.1875f; M::SavePointHeroTerrain(); },
         "SavePointHeroTerrain", "188", [] { return M::pointHeroTerrain == 0.188f; }},
        {"thousandths, negative half", [] { M::pointHeroTerrain = -0.0625f; M::SavePointHeroTerrain(); },
         "SavePointHeroTerrain", "-62", [] { return M::pointHeroTerrain == -0.062f; }},
        {"list", [] { M::listHeroUnlock = {"001", "003", "007"}; M::SaveListHeroUnlock(); }, "SaveHeroUnlock",
         "001;003;007", [] { return M::listHeroUnlock == StringList{"001", "003", "007"}; }},
        {"text", [] { M::listCodeTerrain = "A00;B12;C03"; M::SaveCodeRunTerrain(); }, "SaveCodeRunTerrain",
         "A00;B12;C03", [] { return M::listCodeTerrain == "A00;B12;C03"; }},
        {"NO", [] { M::gameGuide = "NO"; M::SaveGameGuide(); }, "SaveGameGuide", "NO", [] { return M::gameGuide == "NO"; }},
        {"Null", [] { M::dataChallengeUse = "Null"; M::SaveDataChallenge(); }, "SaveDataChallenge", "Null",
         [] { return M::dataChallengeUse == "Null"; }},
        {"three counters", [] { M::bonusFirst = 1; M::bonusWin = 2; M::totalWin = 3; M::SaveBonusWinFirst(); },
         "SaveBonusWinFirst", "1;2;3", [] { return M::bonusFirst == 1 && M::bonusWin == 2 && M::totalWin == 3; }},
        {"settings",
         [] {
             // Clearing and saving this flag first makes the restart use the stored language;
             // while it is 1, the device's language is matched again. Index 3 is stored as the
             // code "DE", and the volume and sensitivity are checked only by reading them back.
             M::autoCheckLang = 0;
             M::SaveCheckLanguage();
             M::indexLanguage = 3;
             M::volumeBackground = 0;
             M::valueSensitivity = 75;
             M::SaveSettingValue();
         },
         "SaveSetLanguage", "DE",
         [] { return M::indexLanguage == 3 && M::volumeBackground == 0 && M::valueSensitivity == 75; }},
    };
    for (const auto& c : cases) {
        // Every row gets a fresh fixture by hand. The test framework also calls SetUp before the
        // loop and TearDown after it, so both must bear being called twice in a row.
        SetUp();
        c.change();
        EXPECT_EQ(Store().GetString(c.key), c.stored) << c.what;
        // Without the restart, readBack would only see the value that change() left in memory.
        Relaunch();
        EXPECT_TRUE(c.readBack()) << c.what << " did not read back";
        TearDown();
    }
}

TEST_F(ProgressStoreTest, FirstLaunchTakesTheStoreDefaults) {
    // Empties the store, so every value below comes from the defaults used when a key is absent.
    // These differ from the initial values of Modules: keys start at 10 in memory but load as 0.
    Store().DeleteAll();
    Relaunch();
    EXPECT_EQ(M::totalKey, 0) << "store default, not the initial 10";
    EXPECT_EQ(M::totalCoin, 0);
    EXPECT_EQ(M::totalSkis, 5);
    EXPECT_EQ(M::totalHeadStart, 3) << "store default, not the initial 0";
    EXPECT_EQ(M::totalScoreBooster, 0);
    EXPECT_EQ(M::totalScore, 100.0f);
    EXPECT_EQ(M::listHeroUnlock, StringList{"001"});
    EXPECT_EQ(M::listSkisUnlock, StringList{"001"});
    EXPECT_EQ(M::codeHeroUse, "001");
    EXPECT_EQ(M::codeSkisUse, "001");
    EXPECT_EQ(M::gameGuide, "YES");
    EXPECT_TRUE(M::newMissions);
    EXPECT_TRUE(M::newChallenge);
    EXPECT_EQ(M::bonusFirst, 0);
    EXPECT_EQ(M::valueSensitivity, 60);
    // The start itself writes the day record, as day;month;year without leading zeros, and the
    // current version number.
    EXPECT_EQ(Store().GetString("SaveOldDay"), "14;3;2026");
    EXPECT_EQ(Store().GetInt("SaveVersionCode"), 2);
    // rfind with position 0 can match only at the start, so this tests the prefix. The rest of the
    // name is generated and is left unchecked.
    EXPECT_EQ(M::namePlayOnline.rfind("Play", 0), 0u) << M::namePlayOnline;
    EXPECT_EQ(M::nameRoomOnline.rfind("Room", 0), 0u) << M::nameRoomOnline;
    EXPECT_FALSE(Store().HasKey("NetworkNamePlay")) << "a generated name is not stored until confirmed";
}

TEST_F(ProgressStoreTest, EditedOrForeignValuesReadAsDefaults) {
    M::totalCoin = 500;
    M::SaveCoin();
    M::totalSkis = 40;
    M::SaveSkis();
    // Writes past the normal save path, so the value no longer agrees with what was saved along
    // with it and reads as the default 0. Values are checked one by one, which is why the 40
    // boards survive the same restart.
    Store().SetString("SaveCoin", "99999");
    Store().Save();
    Relaunch();
    EXPECT_EQ(M::totalCoin, 0) << "hand-edited coins";
    EXPECT_EQ(M::totalSkis, 40) << "untouched values still load";

    // Stored values are bound to the device id given here. Under another id even the untouched 40
    // fails its check and the default 5 is used.
    Relaunch("Zq9xYother-device");
    EXPECT_EQ(M::totalSkis, 5) << "a store copied from another device";
}

TEST_F(ProgressStoreTest, StoredSensitivityIsClampedToTheSlidersRange) {
    const struct { const char* text; int read; } cases[] = {{"250", 100}, {"-7", 0}, {"0", 0}, {"100", 100}, {"37", 37}};
    for (const auto& c : cases) {
        SetUp();
        // Saving through SaveData gives the text a valid check, so the restart accepts it and the
        // clamp alone decides the result: 250 becomes 100 and -7 becomes 0.
        SaveLoadData::SaveData("SaveSensitivity", c.text, true);
        Relaunch();
        EXPECT_EQ(M::valueSensitivity, c.read) << c.text;
        TearDown();
    }
}

// These texts pass the store's own check, as they are saved the normal way, but are not valid
// ints. Loading must be stricter than IntParseFast, which would read "12a" as 169 and wrap
// 2147483648 to the lowest int. The fallback is the default of each key, not a common 0.
TEST_F(ProgressStoreTest, CheckedValuesThatAreNotIntsReadAsDefaults) {
    const struct { const char* key; const char* text; std::function<int()> field; int fallback; } cases[] = {
        {"SaveCoin", "12a", [] { return M::totalCoin; }, 0},
        {"SaveCoin", "99999999999", [] { return M::totalCoin; }, 0},
        {"SaveCoin", "2147483648", [] { return M::totalCoin; }, 0},
        {"SaveSkis", "-", [] { return M::totalSkis; }, 5},
        {"SaveSkis", "--5", [] { return M::totalSkis; }, 5},
        {"SaveHeadStart", "1;2", [] { return M::totalHeadStart; }, 3},
        {"SaveSensitivity", "6.5", [] { return M::valueSensitivity; }, 60},
    };
    for (const auto& c : cases) {
        SetUp();
        SaveLoadData::SaveData(c.key, c.text, true);
        Relaunch();
        EXPECT_EQ(c.field(), c.fallback) << c.key << " = \"" << c.text << "\"";
        TearDown();
    }
}

TEST_F(ProgressStoreTest, MalformedRecordsReadAsAbsent) {
    // Both records need three parts and have two. A partial record must be dropped whole, so
    // bonusFirst stays 0 instead of taking the 1 that is present.
    SaveLoadData::SaveData("SaveBonusWinFirst", "1;2", true);
    SaveLoadData::SaveData("SaveOldDay", "14;3", true);
    Relaunch();
    EXPECT_EQ(M::bonusFirst, 0);
    EXPECT_TRUE(M::newMissions) << "a broken day record counts as another day";
    // The broken record has been replaced by a full one for today, so the next start on this day
    // will not count as new again.
    EXPECT_EQ(Store().GetString("SaveOldDay"), "14;3;2026");
}

// A start compares the stored version number with the program's own, which is 2 here. When they
// differ, the saved place on the track is deleted, while coins and other progress stay.
TEST_F(ProgressStoreTest, NewVersionRestartsTheTrackButKeepsProgress) {
    M::indexTypeTerrain = 2;
    M::SaveIndexTypeTerrain();
    M::indexRunTerrain = 7;
    M::SaveIndexRunTerrain();
    M::pointRunTerrain = 40.5f;
    M::SavePointRunTerrain();
    M::pointHeroTerrain = 1.25f;
    M::SavePointHeroTerrain();
    M::listCodeTerrain = "A01;A02";
    M::SaveCodeRunTerrain();
    M::totalCoin = 800;
    M::SaveCoin();

    // A control restart without a version change. It proves the resume point was really saved, so
    // the zeros further down can only come from the version rule.
    Relaunch();
    EXPECT_EQ(M::indexRunTerrain, 7) << "same version keeps the resume point";

    // Makes the store look as if version 1 had written it.
    Store().SetInt("SaveVersionCode", 1);
    Store().Save();
    Relaunch();
    EXPECT_EQ(M::indexTypeTerrain, 0);
    EXPECT_EQ(M::indexRunTerrain, 0);
    EXPECT_EQ(M::pointRunTerrain, 0.0f);
    EXPECT_EQ(M::listCodeTerrain, "");
    EXPECT_EQ(M::pointHeroTerrain, 1.25f) << "the ground height is not part of the deleted keys";
    EXPECT_EQ(M::totalCoin, 800);
    EXPECT_EQ(Store().GetInt("SaveVersionCode"), 2);
    // This companion entry has to go together with the value it belongs to.
    EXPECT_FALSE(Store().HasKey("SaveIndexRunTerrainmh"));
}

TEST_F(ProgressStoreTest, MissionsRenewOnlyOnTheFirstStartOfADay) {
    // 10 is an arbitrary low value that is saved first, so a later 5000 can only come from the
    // daily renewal.
    M::coinMaxInvite = 10;
    M::SaveCheckInviteFB();
    Relaunch();
    EXPECT_TRUE(M::newMissions);
    EXPECT_EQ(M::coinMaxInvite, 5000);

    M::coinMaxInvite = 10;
    M::SaveCheckInviteFB();
    // Only the hour moves. The rule compares calendar dates, so a start late on the same day
    // renews nothing and the saved 10 is kept.
    now_.hour = 23;
    Relaunch();
    EXPECT_FALSE(M::newMissions) << "second start on the same day";
    EXPECT_FALSE(M::newChallenge);
    EXPECT_EQ(M::coinMaxInvite, 10);

    // One second past midnight is enough, although barely an hour has gone by since the last
    // start.
    now_ = {2026, 3, 15, 0, 0, 1};
    Relaunch();
    EXPECT_TRUE(M::newMissions) << "the day changed";
    EXPECT_TRUE(M::newChallenge);
    EXPECT_EQ(M::coinMaxInvite, 5000);
    EXPECT_EQ(Store().GetString("SaveOldDay"), "15;3;2026");

    // Day and month equal those of the last record, so a comparison that left out the year would
    // miss the change.
    now_ = {2027, 3, 15, 8, 0, 0};
    Relaunch();
    EXPECT_TRUE(M::newMissions) << "same day and month of another year";
}

TEST_F(ProgressStoreTest, OnlineNamesKeepOnlyCharactersTheCopyCarries) {
    M::namePlayOnline = "Ann Lee_1";
    M::SaveNetworkNamePlay();
    // Saving also rewrites the field itself, so the name in memory already matches the one that
    // will be loaded. The space and the underscore are dropped.
    EXPECT_EQ(M::namePlayOnline, "AnnLee1");
    // The two escaped bytes are one accented letter in UTF-8. Both have to go, since keeping half
    // of it would leave broken text; together with the space that turns the name into "Rom7".
    M::nameRoomOnline = "R\xc3\xb6om 7";
    M::SaveNetworkNameRoom();
    Relaunch();
    EXPECT_EQ(M::namePlayOnline, "AnnLee1");
    EXPECT_EQ(M::nameRoomOnline, "Rom7");
}

TEST_F(ProgressStoreTest, DeviceLanguageIsTakenOnceWithoutLosingSettings) {
    // The test relies on Relaunch leaving the contents of M::languages as they are set here. "XX"
    // matches no language, so index 0 is used and the flag stays 1 to allow another try.
    M::languages.deviceLanguageCode = "XX";
    Relaunch();
    EXPECT_EQ(M::indexLanguage, 0);
    EXPECT_EQ(M::autoCheckLang, 1) << "an unknown device language is tried again next time";
    M::volumeBackground = 0;
    M::valueSensitivity = 90;
    M::SaveSettingValue();

    M::languages.deviceLanguageCode = "FR";
    M::languages.noNameTexts.clear();
    // One text for each of the 11 languages, numbered by index, so fbName shows which entry was
    // picked: "FR" is index 2 and gives "NoName2".
    for (int language = 0; language < 11; ++language) M::languages.noNameTexts.push_back("NoName" + std::to_string(language));
    Relaunch();
    EXPECT_EQ(M::indexLanguage, 2);
    EXPECT_EQ(M::autoCheckLang, 0);
    EXPECT_EQ(M::fbName, "NoName2");
    EXPECT_EQ(M::volumeBackground, 0) << "stored settings survive the language match";
    EXPECT_EQ(M::valueSensitivity, 90);

    // The flag is now 0, so a different device language no longer has any effect and index 2
    // stays.
    M::languages.deviceLanguageCode = "DE";
    Relaunch();
    EXPECT_EQ(M::indexLanguage, 2) << "once matched, the stored choice wins";
}

TEST_F(ProgressStoreTest, StoredLanguageCodeSelectsItsLanguage) {
    const struct { const char* code; int index; } cases[] = {{"DE", 3}, {"VN", 10}, {"XX", 0}};
    for (const auto& c : cases) {
        SetUp();
        // With the flag left at 1, the device's language could replace the stored code and hide
        // what this test looks at. A stored code that is unknown selects index 0.
        M::autoCheckLang = 0;
        M::SaveCheckLanguage();
        SaveLoadData::SaveData("SaveSetLanguage", c.code, true);
        Relaunch();
        EXPECT_EQ(M::indexLanguage, c.index) << c.code;
        TearDown();
    }
}

TEST_F(ProgressStoreTest, DateRecordsFallBackToNow) {
    M::SaveNewDateTime("GetKey", now_);
    const LocalDateTime saved = now_;
    // The clock is moved so that a loaded record and the fallback to now give different dates.
    now_ = {2026, 4, 1, 12, 0, 0};
    EXPECT_EQ(M::LoadOldDateTime("GetKey", now_), saved);

    EXPECT_EQ(M::LoadOldDateTime("GetSkis", now_), now_) << "no record at all";

    // The record is kept as separate ints under the key plus a suffix. Once the parts form no real
    // date, the whole record is given up for now; the valid ones are not mixed in.
    Store().SetInt("GetKeyMonth", 13);
    EXPECT_EQ(M::LoadOldDateTime("GetKey", now_), now_) << "an impossible month";
    Store().SetInt("GetKeyMonth", 2);
    Store().SetInt("GetKeyDay", 30);
    EXPECT_EQ(M::LoadOldDateTime("GetKey", now_), now_) << "the 30th of February";

    // A missing part is treated differently from an impossible one: it alone is filled in from
    // now. The day comes from 1 April and the rest from the record, giving 1 March 2026 at the
    // saved time.
    Store().DeleteKey("GetKeyDay");
    Store().SetInt("GetKeyMonth", 3);
    const LocalDateTime mixed{saved.year, 3, now_.day, saved.hour, saved.minute, saved.second};
    EXPECT_EQ(M::LoadOldDateTime("GetKey", now_), mixed) << "a missing component comes from now";
}

}  // namespace
}  // namespace lw
