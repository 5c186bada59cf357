// The progress store's side of Modules: the loader that fills the fields from
// the preference store at start, one save operation per stored value (each
// writes through at once) and the date records, read against the wall-clock
// time the caller hands in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/stored_values.h"
#include "game/platform/platform_services.h"

namespace lw {

// Whether the six components name a real calendar date and time of day.
bool IsValidDateTime(const LocalDateTime& t);

// What the language table and the device tell the loader's language rule.
struct StoreLanguages {
    std::vector<std::string> shortCodes{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    std::vector<bool> supported = std::vector<bool>(11, true);
    std::string deviceLanguageCode;                    // "" when unknown
    std::vector<std::string> noNameTexts;              // localised topNoName by language index
};

struct ModulesStore {
    static inline StoreLanguages languages;

    // Sets the tamper key from `deviceId` and reads every stored value; `today`
    // decides whether a new day's missions are due.
    static void LoadDataSave(std::string_view deviceId, const LocalDateTime& today);

    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveSettingValue();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveRateGame();
    static void SaveCheckLanguage();
    static void SaveCheckInviteFB();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    // The two names lose every character the tamper copy cannot carry first.
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusWinFirst();

    static void SaveNewDateTime(const std::string& firstSave, const LocalDateTime& now);
    // A missing component is taken from now; an impossible date reads as now.
    static LocalDateTime LoadOldDateTime(const std::string& firstSave, const LocalDateTime& now);
};

}  // namespace lw
