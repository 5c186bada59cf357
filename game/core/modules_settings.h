// Modules fields of the player's settings, the online identity and services,
// the rewarded video and the mission and challenge state.
#pragma once

#include "game/core/deployment_settings.h"
#include "game/core/modules_field_list.h"
#include "protocol/score_fields.h"

namespace lw {

// Gathers the player's choices, the online names and service links, and the state of missions and
// challenge as static fields shared by the whole game. The two small structs come first because
// the list uses them as vector elements. The progress loader replaces many of the initial values
// at start and the save operations write them back; the other fields keep their initial value
// until the game assigns them.
struct ListMissionsClass {
    PictureHandle icon;
    ObjectRef model;  // template shown on the track
};

// Built like ListMissionsClass, with a text in place of the picture. The field registry reports
// the model by its object's name, or null when there is none.
struct ListChallengeClass {
    std::string value;  // the letter
    ObjectRef model;
};

}  // namespace lw

// clang-format off
#define LW_MODULES_SETTINGS_FIELDS(X) \
    X(int, indexLanguage, 0) \
    X(int, volumeBackground, 1) \
    X(int, volumeAction, 1) \
    X(int, reducedEffect, 0) \
    X(int, skyEffect, 0) \
    X(int, valueSensitivity, 60) \
    X(int, countryEnemy, 1) \
    X(int, curvedWorld, 1) \
    X(int, clickRate, 0) \
    X(int, totalUseGame, 0) \
    X(int, autoCheckLang, 1) \
    X(Vec2, KTCScenes, Vec2(480.0f, 800.0f)) \
    X(std::string, fbName, "Null") \
    X(std::string, fbLinkAvatar, "Null") \
    X(PictureHandle, fbMyAvatar, {}) \
    X(PictureHandle, fbEnemyAvatar, {}) \
    X(StringList, fbAvatarEnemy, {}) \
    X(StringList, fbNameEnemy, {}) \
    X(FloatList, fbHighScore, {}) \
    X(Vec4, colorListLine, Vec4(235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f)) \
    X(int, coinBonusInvite, 300) \
    X(int, coinMaxInvite, 5000) \
    X(std::string, bonusFacebook, "No") \
    X(std::string, linkChange, "http://127.0.0.1:8080/") \
    X(std::string, linkStoreGame, "?index=0") \
    X(std::string, linkIconGame, "http://127.0.0.1:8080/icon.png") \
    X(std::string, linkPost, ScoreServiceLink(kDefaultScoreServiceBase, protocol::kPostScript)) \
    X(std::string, linkGet, ScoreServiceLink(kDefaultScoreServiceBase, protocol::kWorldScript)) \
    X(std::string, linkGetCountry, ScoreServiceLink(kDefaultScoreServiceBase, protocol::kCountryScript)) \
    X(std::string, linkGetDataMultiplayer, ScoreServiceLink(kDefaultScoreServiceBase, protocol::kMultiplayerScript)) \
    X(std::string, linkGetMissions, ScoreServiceLink(kDefaultScoreServiceBase, protocol::kMissionsScript)) \
    X(std::string, linkGetChallenge, ScoreServiceLink(kDefaultScoreServiceBase, protocol::kChallengeScript)) \
    X(float, requestTime, 0.1f) \
    X(float, maxTime, 10.0f) \
    X(std::string, namePlayOnline, "") \
    X(std::string, nameRoomOnline, "") \
    X(StringList, listNamePlayer, {}) \
    X(bool, startViewOnline, false) \
    X(int, winNow, 0) \
    X(int, loseNow, 0) \
    X(int, failNow, 0) \
    X(std::string, itemBonusViewAds, "Skis") \
    X(Vec2, numberSkisBonus, Vec2(1.0f, 3.0f)) \
    X(Vec2, numberKeyBonus, Vec2(1.0f, 2.0f)) \
    X(std::vector<ListMissionsClass>, listMissions, {}) \
    X(std::vector<ListChallengeClass>, listChallenge, {}) \
    X(bool, newMissions, false) \
    X(bool, newChallenge, false) \
    X(std::string, dataMissionsUse, "") \
    X(std::string, dataChallengeUse, "") \
    X(std::string, dataMissionsNew, "") \
    X(std::string, dataChallengeNew, "") \
    X(std::string, dataMissionsOld, "") \
    X(std::string, dataChallengeOld, "") \
    X(int, indexItemMissions, 0) \
    X(int, totalItemMissions, 0) \
    X(int, runItemMissions, 0) \
    X(int, indexBonusMissions, 0) \
    X(int, indexBonusChallenge, 0) \
    X(int, totalBonusMissions, 0) \
    X(int, totalBonusChallenge, 0) \
    X(StringList, listTextRequire, {}) \
    X(StringList, listTextColect, {}) \
    X(bool, autoGetMissions, true) \
    X(bool, autoGetChallenge, true)
// clang-format on

namespace lw {

// Some fields carry rules that the type does not show. The loader clamps valueSensitivity to 0 to
// 100, but a direct assignment is not checked. The 5000 of coinMaxInvite is repeated in the loader
// as the default and as the new-day value, so change all three together.
struct ModulesSettings {
    // Commas inside parentheses, as in Vec2(480.0f, 800.0f), stay within one macro argument;
    // commas inside braces alone would split it. The six score service links share one default
    // base, so changing that base moves all of them.
    LW_MODULES_SETTINGS_FIELDS(LW_MODULES_DECLARE_FIELD)
};

}  // namespace lw
