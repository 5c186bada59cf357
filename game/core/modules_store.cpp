// Loading and saving the player's progress: each key with its encoding and
// default, the language, version and day-change rules, and the date records.
#include <algorithm>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/save_load_data.h"

namespace lw {
namespace {

using M = Modules;

// Moves the lasting part of the game's shared fields to and from the preference store. Values pass
// through SaveLoadData as encoded text, and each save must use the same key and encoding as its
// read in LoadDataSave. The loader has to run before any save, since an earlier save would write
// initial values over stored progress. Its order matters too: the language, version and day rules
// each depend on what has or has not been read yet. The version code and the date records bypass
// the encoding and go to the store as plain integers.
std::optional<int> ReadStoredInt(const char* key) { return DecodeInt(SaveLoadData::LoadData(key, true)); }

// The fallback replaces only a value that does not decode; a stored 0 is kept.
int ReadInt(const char* key, int fallback) { return ReadStoredInt(key).value_or(fallback); }

// Reads what EncodeThousandths wrote, so both sides must change together.
float ReadThousandths(const char* key, float fallback) {
    return DecodeThousandths(SaveLoadData::LoadData(key, true)).value_or(fallback);
}

// An empty text counts as missing, so a value saved as "" comes back as the fallback. Keys for
// which empty is a valid state pass "" as their fallback.
std::string ReadText(const char* key, const char* fallback) {
    std::string value = SaveLoadData::LoadData(key, true);
    return value.empty() ? std::string(fallback) : value;
}

void WriteInt(const char* key, int value) { SaveLoadData::SaveData(key, EncodeInt(value), true); }
void WriteText(const char* key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }

std::string WithoutSpaces(std::string text) {
    // std::remove only shifts the kept characters forward; erase then cuts off the leftover tail.
    // "Play 7" becomes "Play7".
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

int RandomNameNumber() {
    // The loader always runs inside a world; without one (a bare tool) the
    // number stays deterministic.
    return World::HasCurrent() ? RandomRange(0, 1000) : 0;
}

// The position doubles as the value of indexLanguage. With the default table "RU" gives 1, and an
// unknown or empty code gives -1.
int LanguagePosition(const std::string& code) {
    const auto& codes = M::languages.shortCodes;
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
}

bool LanguageSupported(int position) {
    const auto& flags = M::languages.supported;
    // Both ends are checked, so the -1 of an unknown code and a flag list shorter than the code
    // list read as unsupported.
    return position >= 0 && static_cast<std::size_t>(position) < flags.size() && flags[static_cast<std::size_t>(position)];
}

// True when the device language was taken; the caller saves it once the
// stored settings are in, so the save does not overwrite them with initials.
bool ApplyLanguageRule() {
    bool fromDevice = false;
    // The device language is taken once. Success clears autoCheckLang, so later starts follow the
    // saved choice; an unknown or unsupported device language leaves it at 1 and the next load can
    // try again.
    if (M::autoCheckLang == 1) {
        const int position = LanguagePosition(M::languages.deviceLanguageCode);
        if (LanguageSupported(position)) {
            M::indexLanguage = position;
            M::autoCheckLang = 0;
            fromDevice = true;
        }
    }
    if (!fromDevice) {
        // A saved code that is no longer in the table becomes position 0, which is "EN" by
        // default.
        const int position = std::max(0, LanguagePosition(ReadText("SaveSetLanguage", "EN")));
        if (LanguageSupported(position)) M::indexLanguage = position;
    }
    if (M::indexLanguage < 0) M::indexLanguage = 0;
    const auto& noNames = M::languages.noNameTexts;
    // "Null" marks a player without a name. Any other name is kept, and so is "Null" when there is
    // no text for this language.
    if (M::fbName == "Null" && std::size_t(M::indexLanguage) < noNames.size()) M::fbName = noNames[std::size_t(M::indexLanguage)];
    return fromDevice;
}

void ApplyVersionRule() {
    Preferences* store = SaveLoadData::Store();
    if (!store) return;
    // A store without a version reads as 0, so a first start normally passes through here as well
    // and records the current version.
    if (store->GetInt("SaveVersionCode", 0) == M::versionCode) return;
    store->SetInt("SaveVersionCode", M::versionCode);
    store->Save();
    // The resume point of an older track layout is meaningless now.
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

void ApplyDayChangeRule(const LocalDateTime& today) {
    // The default date makes a first start count as a new day. So does a text that does not parse,
    // or a clock that was set back, because the dates are compared for equality and not for order.
    const auto stored = ReadThreeInts(ReadText("SaveOldDay", "1;1;2000"));
    const bool sameDay = stored && (*stored)[0] == today.day && (*stored)[1] == today.month && (*stored)[2] == today.year;
    M::newMissions = M::newChallenge = !sameDay;
    if (sameDay) return;
    WriteText("SaveOldDay", std::to_string(today.day) + ";" + std::to_string(today.month) + ";" + std::to_string(today.year));
    // The loader has already read the stored allowance, so this replaces it in memory and saves it
    // at once.
    M::coinMaxInvite = 5000;
    M::SaveCheckInviteFB();
}

std::string OnlineName(const char* key, const char* prefix) {
    std::string name = WithoutSpaces(ReadText(key, ""));
    // A name made only of spaces counts as empty. The generated one, such as "Play427", is not
    // saved here, so the next start may draw another number.
    return name.empty() ? prefix + std::to_string(RandomNameNumber()) : name;
}

}  // namespace

bool IsValidDateTime(const LocalDateTime& t) {
    // Checking the month here also keeps the index into kDays within 0 to 11.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Centuries are leap years only when divisible by 400: 2000 is one, 1900 is not. So 29
    // February passes for 2000 and fails for 1900.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

void ModulesStore::LoadDataSave(std::string_view deviceId, const LocalDateTime& today) {
    // The key must be in place before the first read below, and before the rules that write values
    // back.
    SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDeviceId(deviceId);

    // No fallback here: without a readable best score totalScore keeps its present value, unlike
    // the coins, which become 0.
    if (const auto best = ReadStoredInt("SaveScore")) M::totalScore = static_cast<float>(*best);
    M::totalCoin = ReadInt("SaveCoin", 0);
    M::totalKey = ReadInt("SaveKey", 0);
    M::totalSkis = ReadInt("SaveSkis", 5);
    M::totalHeadStart = ReadInt("SaveHeadStart", 3);
    M::totalScoreBooster = ReadInt("SaveScoreBooster", 0);
    M::codeHeroUse = ReadText("SaveBodyHero", "001");
    M::codeSkisUse = ReadText("SaveSkisHero", "001");
    M::levelUpgradeRocket = ReadInt("SaveLevelRocket", 0);
    M::levelUpgradePower = ReadInt("SaveLevelPower", 0);
    M::levelUpgradeMagnet = ReadInt("SaveLevelMagnet", 0);
    M::levelUpgradeXPoint = ReadInt("SaveLevelXPoint", 0);
    M::levelUpgradeCable = ReadInt("SaveLevelCable", 0);
    M::levelUpgradeSkis = ReadInt("SaveLevelSkis", 0);
    M::listHeroUnlock = SplitList(ReadText("SaveHeroUnlock", "001"));
    M::listSkisUnlock = SplitList(ReadText("SaveSkisUnlock", "001"));
    M::bonusFacebook = ReadText("SaveBonusFacebook", "No");
    M::autoCheckLang = ReadInt("SaveCheckLanguage", 1);
    // Needs autoCheckLang from the line above. The result is held until the other settings have
    // been read.
    const bool languageFromDevice = ApplyLanguageRule();
    M::volumeBackground = ReadInt("SaveSetVolumeBG", 1);
    M::volumeAction = ReadInt("SaveSetVolumeAT", 1);
    M::reducedEffect = ReadInt("SaveReducedEffect", 0);
    // The slider spans 0 to 100; a value outside would push the swipe thresholds past any use.
    M::valueSensitivity = std::clamp(ReadInt("SaveSensitivity", 60), 0, 100);
    M::countryEnemy = ReadInt("SaveCountryEnemy", 1);
    M::curvedWorld = ReadInt("SaveCurvedWorld", 1);
    // Storing the cleared autoCheckLang makes the next start use the language code that
    // SaveSettingValue writes with it.
    if (languageFromDevice) {
        SaveCheckLanguage();
        SaveSettingValue();
    }
    M::clickRate = ReadInt("SaveRateGame", 0);
    M::coinMaxInvite = ReadInt("SaveCheckInviteFB", 5000);
    // Must come before the terrain reads: after a version change their keys are gone, so they fall
    // back to 0 and an empty code list.
    ApplyVersionRule();
    M::indexTypeTerrain = ReadInt("SaveIndexTypeTerrain", 0);
    M::indexRunTerrain = ReadInt("SaveIndexRunTerrain", 0);
    M::pointRunTerrain = ReadThousandths("SavePointRunTerrain", 0.0f);
    M::pointHeroTerrain = ReadThousandths("SavePointHeroTerrain", 0.0f);
    M::listCodeTerrain = ReadText("SaveCodeRunTerrain", "");
    M::gameGuide = ReadText("SaveGameGuide", "YES");
    // Must follow the read of coinMaxInvite, or the stored allowance would undo the new day's
    // reset.
    ApplyDayChangeRule(today);
    M::dataMissionsUse = ReadText("SaveDataMissions", "");
    M::dataChallengeUse = ReadText("SaveDataChallenge", "");
    M::dataMissionsOld = ReadText("SaveDataMissionsOld", "");
    M::dataChallengeOld = ReadText("SaveDataChallengeOld", "");
    M::namePlayOnline = OnlineName("NetworkNamePlay", "Play");
    M::nameRoomOnline = OnlineName("NetworkNameRoom", "Room");
    // Three counters share one text, in the order SaveBonusWinFirst writes: "5;2;1" gives
    // bonusFirst 5, bonusWin 2 and totalWin 1. A text that does not parse sets all three to 0.
    const auto counters = ReadThreeInts(ReadText("SaveBonusWinFirst", "0;0;0")).value_or(std::vector<int>{0, 0, 0});
    M::bonusFirst = counters[0];
    M::bonusWin = counters[1];
    M::totalWin = counters[2];
}

// The score is a float while playing but is stored as a whole number, so its fraction is lost on
// the next load.
void ModulesStore::SaveScore() { WriteInt("SaveScore", RoundToInt(M::totalScore)); }
void ModulesStore::SaveCoin() { WriteInt("SaveCoin", M::totalCoin); }
void ModulesStore::SaveKey() { WriteInt("SaveKey", M::totalKey); }
void ModulesStore::SaveSkis() { WriteInt("SaveSkis", M::totalSkis); }
void ModulesStore::SaveHeadStart() { WriteInt("SaveHeadStart", M::totalHeadStart); }
void ModulesStore::SaveScoreBooster() { WriteInt("SaveScoreBooster", M::totalScoreBooster); }
void ModulesStore::SaveBodyHero() { WriteText("SaveBodyHero", M::codeHeroUse); }
void ModulesStore::SaveSkisHero() { WriteText("SaveSkisHero", M::codeSkisUse); }
void ModulesStore::SaveLevelRocket() { WriteInt("SaveLevelRocket", M::levelUpgradeRocket); }
void ModulesStore::SaveLevelPower() { WriteInt("SaveLevelPower", M::levelUpgradePower); }
void ModulesStore::SaveLevelMagnet() { WriteInt("SaveLevelMagnet", M::levelUpgradeMagnet); }
void ModulesStore::SaveLevelXPoint() { WriteInt("SaveLevelXPoint", M::levelUpgradeXPoint); }
void ModulesStore::SaveLevelCable() { WriteInt("SaveLevelCable", M::levelUpgradeCable); }
void ModulesStore::SaveLevelSkis() { WriteInt("SaveLevelSkis", M::levelUpgradeSkis); }
void ModulesStore::SaveListHeroUnlock() { WriteText("SaveHeroUnlock", JoinList(M::listHeroUnlock)); }
void ModulesStore::SaveListSkisUnlock() { WriteText("SaveSkisUnlock", JoinList(M::listSkisUnlock)); }

void ModulesStore::SaveSettingValue() {
    const auto& codes = M::languages.shortCodes;
    // The code is stored, not the index, so a saved language survives a reordering of the table.
    // An index outside the table is saved as "EN".
    const bool known = M::indexLanguage >= 0 && static_cast<std::size_t>(M::indexLanguage) < codes.size();
    WriteText("SaveSetLanguage", known ? codes[static_cast<std::size_t>(M::indexLanguage)] : std::string("EN"));
    WriteInt("SaveSetVolumeBG", M::volumeBackground);
    WriteInt("SaveSetVolumeAT", M::volumeAction);
    WriteInt("SaveReducedEffect", M::reducedEffect);
    WriteInt("SaveSkyEffect", M::skyEffect);
    WriteInt("SaveSensitivity", M::valueSensitivity);
    WriteInt("SaveCountryEnemy", M::countryEnemy);
    WriteInt("SaveCurvedWorld", M::curvedWorld);
}

void ModulesStore::SaveGameGuide() { WriteText("SaveGameGuide", M::gameGuide); }
void ModulesStore::SaveDataMissions() { WriteText("SaveDataMissions", M::dataMissionsUse); }
void ModulesStore::SaveDataChallenge() { WriteText("SaveDataChallenge", M::dataChallengeUse); }
void ModulesStore::SaveDataMissionsOld() { WriteText("SaveDataMissionsOld", M::dataMissionsOld); }
void ModulesStore::SaveDataChallengeOld() { WriteText("SaveDataChallengeOld", M::dataChallengeOld); }
void ModulesStore::SaveRateGame() { WriteInt("SaveRateGame", M::clickRate); }
void ModulesStore::SaveCheckLanguage() { WriteInt("SaveCheckLanguage", M::autoCheckLang); }
void ModulesStore::SaveCheckInviteFB() { WriteInt("SaveCheckInviteFB", M::coinMaxInvite); }
void ModulesStore::SaveIndexTypeTerrain() { WriteInt("SaveIndexTypeTerrain", M::indexTypeTerrain); }
void ModulesStore::SaveIndexRunTerrain() { WriteInt("SaveIndexRunTerrain", M::indexRunTerrain); }
void ModulesStore::SavePointRunTerrain() { WriteText("SavePointRunTerrain", EncodeThousandths(M::pointRunTerrain)); }
void ModulesStore::SavePointHeroTerrain() { WriteText("SavePointHeroTerrain", EncodeThousandths(M::pointHeroTerrain)); }
void ModulesStore::SaveCodeRunTerrain() { WriteText("SaveCodeRunTerrain", M::listCodeTerrain); }

void ModulesStore::SaveNetworkNamePlay() {
    // The field itself is filtered, not just the stored copy, so the name in use matches the one
    // written.
    M::namePlayOnline = KeepTamperAlphabet(M::namePlayOnline);
    WriteText("NetworkNamePlay", M::namePlayOnline);
}

void ModulesStore::SaveNetworkNameRoom() {
    M::nameRoomOnline = KeepTamperAlphabet(M::nameRoomOnline);
    WriteText("NetworkNameRoom", M::nameRoomOnline);
}

void ModulesStore::SaveBonusWinFirst() {
    WriteText("SaveBonusWinFirst", EncodeInt(M::bonusFirst) + ";" + EncodeInt(M::bonusWin) + ";" + EncodeInt(M::totalWin));
}

void ModulesStore::SaveNewDateTime(const std::string& firstSave, const LocalDateTime& now) {
    Preferences* store = SaveLoadData::Store();
    if (!store) return;
    // The six parts are separate integers under the caller's prefix, flushed together by the one
    // Save at the end.
    store->SetInt(firstSave + "Year", now.year);
    store->SetInt(firstSave + "Month", now.month);
    store->SetInt(firstSave + "Day", now.day);
    store->SetInt(firstSave + "Hour", now.hour);
    store->SetInt(firstSave + "Minute", now.minute);
    store->SetInt(firstSave + "Second", now.second);
    store->Save();
}

LocalDateTime ModulesStore::LoadOldDateTime(const std::string& firstSave, const LocalDateTime& now) {
    const Preferences* store = SaveLoadData::Store();
    if (!store) return now;
    // Filling gaps from now can build a date that does not exist: a stored day 31 with a missing
    // month, read in April, gives 31 April. The check below then returns now as a whole.
    const LocalDateTime stored{
        store->GetInt(firstSave + "Year", now.year),     store->GetInt(firstSave + "Month", now.month),
        store->GetInt(firstSave + "Day", now.day),       store->GetInt(firstSave + "Hour", now.hour),
        store->GetInt(firstSave + "Minute", now.minute), store->GetInt(firstSave + "Second", now.second),
    };
    return IsValidDateTime(stored) ? stored : now;
}

}  // namespace lw
