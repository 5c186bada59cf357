// Deployment settings from the data folder's config file and the command line,
// and the score-service links that follow them.
#include "game/core/deployment_settings.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/prefs/atomic_file.h"
#include "game/core/modules.h"

namespace lw {
namespace {

DeploymentSettings& Current() {
    static DeploymentSettings settings;
    return settings;
}

void ReadText(const nlohmann::json& doc, const char* key, std::string& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_string() || it->get<std::string>().empty()) {
        LogWarn(std::string("config: ") + key + " is not a text; default kept");
        return;
    }
    out = it->get<std::string>();
}

bool TakeOption(const std::string& arg, std::string_view prefix, std::string& out) {
    if (arg.size() <= prefix.size() || arg.compare(0, prefix.size(), prefix) != 0) return false;
    out = arg.substr(prefix.size());
    return true;
}

}  // namespace

std::string ScoreServiceLink(std::string_view base, std::string_view script) {
    std::string link(base);
    if (!link.empty() && link.back() != '/') link += '/';
    link += script;
    return link;
}

DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file, DeploymentSettings defaults) {
    std::string text;
    if (!ReadWholeFile(file, text)) return defaults;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        LogWarn("config: " + file.string() + " is not a JSON object; defaults kept");
        return defaults;
    }
    ReadText(doc, "scoreServiceBase", defaults.scoreServiceBase);
    ReadText(doc, "privacyPageUrl", defaults.privacyPageUrl);
    ReadText(doc, "gameName", defaults.gameName);
    ReadText(doc, "countryCode", defaults.countryCode);
    return defaults;
}

DeploymentSettings ApplyDeploymentOptions(DeploymentSettings settings, const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        TakeOption(arg, "--score-service=", settings.scoreServiceBase) ||
            TakeOption(arg, "--privacy-page=", settings.privacyPageUrl) ||
            TakeOption(arg, "--game-name=", settings.gameName);
    }
    return settings;
}

const DeploymentSettings& CurrentDeployment() { return Current(); }

void UseDeployment(const DeploymentSettings& settings) {
    if (&settings != &Current()) Current() = settings;
    const std::string& base = Current().scoreServiceBase;
    Modules::linkPost = ScoreServiceLink(base, "PostScoreKQ.php");
    Modules::linkGet = ScoreServiceLink(base, "GetScoreKQ.php");
    Modules::linkGetCountry = ScoreServiceLink(base, "GetScoreCountryKQ.php");
    Modules::linkGetDataMultiplayer = ScoreServiceLink(base, "GetDataMultiplayerKQ.php");
    Modules::linkGetMissions = ScoreServiceLink(base, "GetMissions.php");
    Modules::linkGetChallenge = ScoreServiceLink(base, "GetChallenge.php");
}

}  // namespace lw
