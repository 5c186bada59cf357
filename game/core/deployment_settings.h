// Settings of a deployment: the score service's base address, the privacy and
// help pages, the product name, the share link's parts and how the desktop
// answers rewarded videos, read from a small JSON file and the command line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

inline constexpr std::string_view kDefaultScoreServiceBase = "http://127.0.0.1:8080/";
inline constexpr std::string_view kDefaultPrivacyPageUrl = "http://127.0.0.1:8080/privacy.html";
inline constexpr std::string_view kDefaultCustomerServiceUrl = "http://127.0.0.1:8080/help.html";
inline constexpr std::string_view kDefaultGameName = "Laneway";
// What a first start stores as the player's country, whatever the device says.
inline constexpr std::string_view kDefaultCountryCode = "CN";
inline constexpr std::string_view kDefaultRoomService = "127.0.0.1:5055";

struct DeploymentSettings {
    std::string scoreServiceBase{kDefaultScoreServiceBase};
    std::string privacyPageUrl{kDefaultPrivacyPageUrl};
    std::string gameName{kDefaultGameName};
    std::string countryCode{kDefaultCountryCode};
    std::string customerServiceUrl{kDefaultCustomerServiceUrl};
    // The social network's feed dialog the share button opens.
    std::string shareDialogUrl{"https://www.facebook.com/dialog/feed"};
    std::string shareAppId{"0"};
    std::string shareRedirectUrl{"https://www.facebook.com/"};
    std::string shareCaption{"Laneway - the endless three-lane run"};
    // "grant", "decline" or "unavailable": the desktop's answer to a rewarded video.
    std::string rewardedVideo{"unavailable"};
    // The room services a race may meet through ("HOST:PORT"), best first.
    std::vector<std::string> rooms{std::string(kDefaultRoomService)};
};

// `base` + `script`, with exactly one "/" between them.
std::string ScoreServiceLink(std::string_view base, std::string_view script);

// Reads "scoreServiceBase", "privacyPageUrl", "gameName", "countryCode",
// "customerServiceUrl", "shareDialogUrl", "shareAppId", "shareRedirectUrl",
// "shareCaption", "rewardedVideo" and "rooms" (a list of HOST:PORT texts)
// from a JSON object file over `defaults`; a missing file, a bad document or a missing or
// non-text entry keeps the default (and logs).
DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file, DeploymentSettings defaults = {});

// Applies "--score-service=URL", "--privacy-page=URL", "--game-name=NAME" and
// "--rewarded-video=ANSWER" and "--rooms=HOST:PORT" (the only room service);
// other arguments are left to their owners.
DeploymentSettings ApplyDeploymentOptions(DeploymentSettings settings, const std::vector<std::string>& args);

// The settings in force: the score-service links of Modules follow them.
const DeploymentSettings& CurrentDeployment();
void UseDeployment(const DeploymentSettings& settings);

}  // namespace lw
