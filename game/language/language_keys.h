// The shape of the localisation table: every text key in table order, and
// the keys that hold one text list per item instead of a single one.
#pragma once

#include <array>
#include <string_view>

namespace lw {

// A key whose JSON value is an array of texts instead of one string.
struct NestedKey {
    // Must also stand in kLanguageKeys. The reader walks that list, so a key present only here
    // would be reported as unknown when a file contains it.
    std::string_view key;
    // The exact array length demanded of every language file, and never 0, because the reader
    // takes 0 as the sign of a plain key.
    int items;
};

// The array size is written out, so it must change together with the entries: one too many does
// not compile, while one too few leaves an entry with an empty key and 0 items. Changing a count
// means changing that array in all language files, as {"shopPackage", 3} rejects both 2 and 4
// texts.
inline constexpr std::array<NestedKey, 5> kNestedLanguageKeys{{
    {"heroInfoHero", 7},
    {"heroInfoHoverboard", 10},
    {"shopPackage", 3},
    {"otherNameItemBonus", 5},
    {"otherInfoItemBonus", 5},
}};

// Nested keys appear here too, in their place among the others.
inline constexpr std::array<std::string_view, 144> kLanguageKeys{
    "menuWaitMoment", "menuTapToPlay", "menuGetFree", "menuOn", "menuOff", "menuLow", "menuMedium", "menuHigh",
    "menuFriend", "menuCountry", "menuApply", "menuCancel", "menuUpVideo", "menuMissions", "menuChallenge",
    "menuTitleMissions", "menuTitleChallenge", "menuNoMissions", "menuNoChallenge", "menuNoteMissions",
    "menuNoteChallenge", "menuTopRun", "menuHero", "menuShop", "menuOnline", "menuPlay", "menuGetHoverboard",
    "menuGetKeys", "menuShare", "menuButtonShare", "menuNoteShare", "menuInvite", "menuButtonInvite",
    "menuNoteInvite", "menuFindOpponents", "menuRate", "menuButtonRate", "menuNoteRate", "menuNoteHoverboard",
    "menuNoteKeys", "menuPleaseWait", "menuClickView", "menuSetting", "menuLanguage", "menuBGMusic",
    "menuActionSound", "menuLevelEffect", "menuSkyEffect", "menuSensitivity", "menuSpeedJump", "menuCompititor",
    "menuCurvedWorld", "menuPrivacyPolicy", "menuQuitGame", "menuInforDetail", "menuInforStart", "menuInforEnd",
    "menuMessageInvite", "menuTitleInvite", "menuHelp", "menuNoProgress",
    "playBonus", "playRoad", "playWinTop", "playLoseTop", "playWinDown", "playLoseDown", "playYouWin",
    "playYouLose", "playCoins", "playWinXTimes", "playBonusTitle", "playBonusButton", "playBonusContent",
    "playHighScore", "playSwipeLeft", "playSwipeRight", "playSwipeUp", "playSwipeDown", "playUseHoverboard",
    "playUseHoverbike", "playBeginMove", "playSaveMe", "playSetting", "playGoHome", "playStartIn", "playKeyNeed",
    "playPointsToBeat", "playTapOutside",
    "heroCharacters", "heroHoverboard", "heroNotEnough", "heroSelected", "heroUnlocked", "heroInfoHero",
    "heroInfoHoverboard",
    "topScore", "topNoName", "topDoubleCoin", "topLoading", "topTopFriend", "topTopCountry", "topTopWorld",
    "topTopMultiplayer", "topLoginFacebook", "topNoteGetStart", "topNoteGetEnd",
    "topLogIn",
    "shopButtonBuy", "shopBuyItem", "shopUpgrades", "shopBuyCoin", "shopBuyKey", "shopSingleUse", "shopTotal",
    "shopUseRight", "shopNotEnough", "shopMaxLevel", "shopMaxNumber", "shopPackage", "shopStartPurchase",
    "shopEndCoinPurchase", "shopEndKeysPurchase", "shopHoverboard", "shopChestBox", "shopHeadStart",
    "shopScoreBooster", "shopJetpack", "shopSneaker", "shopCoinMagnet", "shop2xMultiplier", "shopHoverbike",
    "shopDetailUpgrades", "shopDetailHoverboard", "shopDetailChestbox", "shopDetailHeadstart",
    "shopDetailScoreBooster",
    "otherNewHighScore", "otherTapContinue", "otherTapOpen", "otherNameItemBonus", "otherInfoItemBonus",
    "notifiTitle", "notifiContent",
};

// Text that the game itself replaces later, so every language must keep it.
struct RuntimeMarker {
    // Compared with the top-level key alone; for a nested key the marker would be demanded in each
    // of its items.
    std::string_view key;
    // Searched as a plain substring, so one occurrence anywhere in the text is enough and its
    // position is free.
    std::string_view marker;
};
// With this entry a translated "playWinXTimes" that has no "?" stops the loading with an error.
// Unlike the "{name}" placeholders, the marker is left in the text when the table is built.
inline constexpr std::array<RuntimeMarker, 1> kRuntimeMarkers{{{"playWinXTimes", "?"}}};

}  // namespace lw
