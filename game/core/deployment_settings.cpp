// Deployment settings from the data folder's config file and the command line,
// and the score-service links that follow them.
#include "game/core/deployment_settings.h"

#include "engine/base/log.h"
#include "engine/content/json_reader.h"
#include "engine/prefs/atomic_file.h"
#include "game/core/modules.h"
#include "protocol/score_fields.h"

namespace lw {
namespace {

// Holds the settings in force in one static object, created at first use. LoadDeploymentSettings
// lays the config file over the defaults it is given, and ApplyDeploymentOptions lays the command
// line over whatever it is given. Both work on copies and return them, so nothing takes effect
// until UseDeployment stores the result and rebuilds the score-service links in Modules.
DeploymentSettings& Current() {
    static DeploymentSettings settings;
    return settings;
}

// A bad entry keeps its default: the game still starts, and the log says
// where the file is wrong.
void ReadText(JsonReader& root, const char* key, std::string& out) {
    // The catch sits around one entry, so a bad value does not stop the entries after it from
    // being read. `out` is written only after the empty check.
    try {
        const std::string text = root.Text(key, out);
        if (text.empty()) root.FailAt(key, "expected a string that is not empty");
        out = text;
    } catch (const ContentError& e) {
        LogWarn(std::string("config: ") + e.what() + "; default kept");
    }
}

// A list of "HOST:PORT" texts, not empty; otherwise the default stays.
void ReadAddresses(JsonReader& root, const char* key, std::vector<std::string>& out) {
    try {
        std::optional<JsonReader> list = root.Take(key);
        if (!list) return;
        list->ExpectArray();
        // Collected apart from `out`, so a bad third address keeps the whole default list instead
        // of leaving the first two in place.
        std::vector<std::string> addresses;
        for (std::size_t i = 0; i < list->Size(); ++i) addresses.push_back(list->Item(i).Text());
        if (addresses.empty()) root.FailAt(key, "expected at least one HOST:PORT");
        out = std::move(addresses);
    } catch (const ContentError& e) {
        LogWarn(std::string("config: ") + e.what() + "; default kept");
    }
}

// The argument must be longer than the prefix: "--game-name=Run" yields "Run", while a bare
// "--game-name=" is not taken and the earlier value stays.
bool TakeOption(const std::string& arg, std::string_view prefix, std::string& out) {
    if (arg.size() <= prefix.size() || arg.compare(0, prefix.size(), prefix) != 0) return false;
    out = arg.substr(prefix.size());
    return true;
}

}  // namespace

// A base of "a/b" or "a/b/" with the script "c" gives "a/b/c" either way. An empty base gets no
// slash, so the result is the script alone.
std::string ScoreServiceLink(std::string_view base, std::string_view script) {
    std::string link(base);
    if (!link.empty() && link.back() != '/') link += '/';
    link += script;
    return link;
}

DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file, DeploymentSettings defaults) {
    std::string text;
    if (!ReadWholeFile(file, text)) return defaults;  // no file: nothing to override
    try {
        const JsonDocument document = JsonDocument::Parse(std::move(text), file.string());
        JsonReader root(document);
        root.ExpectObject();
        ReadText(root, "scoreServiceBase", defaults.scoreServiceBase);
        ReadText(root, "privacyPageUrl", defaults.privacyPageUrl);
        ReadText(root, "gameName", defaults.gameName);
        ReadText(root, "countryCode", defaults.countryCode);
        ReadText(root, "customerServiceUrl", defaults.customerServiceUrl);
        ReadText(root, "shareDialogUrl", defaults.shareDialogUrl);
        ReadText(root, "shareAppId", defaults.shareAppId);
        ReadText(root, "shareRedirectUrl", defaults.shareRedirectUrl);
        ReadText(root, "shareCaption", defaults.shareCaption);
        ReadText(root, "rewardedVideo", defaults.rewardedVideo);
        ReadAddresses(root, "rooms", defaults.rooms);
        // Comes after the reads of all known keys. Values read by then are already in `defaults`,
        // so they are still returned when an exception from here is logged below.
        root.RejectUnknown();
    } catch (const ContentError& e) {
        LogWarn(std::string("config: ") + e.what() + "; defaults kept");
    }
    return defaults;
}

// Arguments are applied in order, so a repeated option ends with its last value. "--rooms="
// replaces the whole list with a single address.
DeploymentSettings ApplyDeploymentOptions(DeploymentSettings settings, const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        std::string rooms;
        if (TakeOption(arg, "--rooms=", rooms)) settings.rooms = {rooms};
        // The chain stops at the first prefix that matches, and its result is not needed.
        TakeOption(arg, "--score-service=", settings.scoreServiceBase) ||
            TakeOption(arg, "--privacy-page=", settings.privacyPageUrl) ||
            TakeOption(arg, "--game-name=", settings.gameName) ||
            TakeOption(arg, "--rewarded-video=", settings.rewardedVideo);
    }
    return settings;
}

const DeploymentSettings& CurrentDeployment() { return Current(); }

void UseDeployment(const DeploymentSettings& settings) {
    // The caller may pass the reference from CurrentDeployment, in which case there is nothing to
    // copy, but the links are still rebuilt.
    if (&settings != &Current()) Current() = settings;
    // Read after the assignment, so the links use the new base. They are built texts, not views of
    // the settings: a later change of the base reaches them only through another call.
    const std::string& base = Current().scoreServiceBase;
    Modules::linkPost = ScoreServiceLink(base, protocol::kPostScript);
    Modules::linkGet = ScoreServiceLink(base, protocol::kWorldScript);
    Modules::linkGetCountry = ScoreServiceLink(base, protocol::kCountryScript);
    Modules::linkGetDataMultiplayer = ScoreServiceLink(base, protocol::kMultiplayerScript);
    Modules::linkGetMissions = ScoreServiceLink(base, protocol::kMissionsScript);
    Modules::linkGetChallenge = ScoreServiceLink(base, protocol::kChallengeScript);
}

}  // namespace lw
