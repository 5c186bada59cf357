// The bridge's fields and settings.
#include "game/app/bridge_fields.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/driver/field_registry.h"
#include "engine/runtime/runtime.h"
#include "game/core/deployment_settings.h"
#include "game/core/purchaser.h"
#include "game/platform/desktop_platform.h"

namespace lw {

// Ties the desktop platform to its settings and to the script fields. The first function pushes
// the deployment's values into the platform; a refused video answer is only logged, and the
// program carries on. The second registers named fields whose lambdas read or drive the live
// objects at each access, so the platform and the runtime must outlive the registry's use of them.
void ConfigureDesktopPlatform(DesktopPlatform& platform, const DeploymentSettings& deployment) {
    platform.UseAddresses({deployment.privacyPageUrl, deployment.customerServiceUrl});
    if (!platform.SetRewardedVideo(deployment.rewardedVideo))
        LogWarn("config: rewardedVideo must be grant, decline or unavailable; \"" + deployment.rewardedVideo +
                "\" ignored");
}

void RegisterBridgeFields(Runtime& runtime, DesktopPlatform& platform) {
    FieldRegistry& fields = runtime.Fields();
    fields.Add("bridge.log", [&platform] { return nlohmann::json(platform.Log()); });
    fields.Add("bridge.lastLine", [&platform] { return nlohmann::json(platform.Log().back()); });
    // A setter returns an empty string when it succeeds and the message for the script when it
    // doesn't.
    fields.Add(
        "rewardedVideo", [&platform] { return nlohmann::json(platform.RewardedVideo()); },
        [&platform](const std::string& answer) -> std::string {
            return platform.SetRewardedVideo(answer) ? "" : "rewardedVideo is grant, decline or unavailable";
        });
    // Setting this field is an action, so reading it gives just an empty string.
    fields.Add(
        "bridge.hostMessage", [] { return nlohmann::json(""); },
        [&platform](const std::string& name) -> std::string {
            return platform.HostMessage(name) ? "" : "the host sends no message " + name;
        });
    // A free package's button press, until the shop page shows them.
    fields.Add(
        "purchaser.gameVideo", [] { return nlohmann::json(""); },
        [&runtime](const std::string& productId) -> std::string {
            // Looked up at each set rather than captured, so it is found in the world as it stands
            // then.
            Purchaser* purchaser = FindPurchaser(runtime.GetWorld());
            if (!purchaser) return "no purchaser in this scene";
            purchaser->GameVideo(productId);
            return "";
        });
    fields.Add("quitRequested", [&runtime] { return nlohmann::json(runtime.QuitRequested()); });
}

}  // namespace lw
