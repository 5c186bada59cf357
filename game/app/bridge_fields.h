// The desktop bridge as scripts see and drive it: its last log lines, how
// rewarded videos end, messages as the host would send them, and quitting.
#pragma once

namespace lw {

class DesktopPlatform;
class Runtime;
struct DeploymentSettings;

// Applies the deployment's addresses and video answer to `platform`.
void ConfigureDesktopPlatform(DesktopPlatform& platform, const DeploymentSettings& deployment);
// "bridge.log", "bridge.lastLine", "rewardedVideo" (settable), "bridge.hostMessage" (set NAME:
// the host sends NAME, e.g. GameVideoCallBack), "purchaser.gameVideo" (set
// PRODUCT: a free package's video is asked for) and "quitRequested".
void RegisterBridgeFields(Runtime& runtime, DesktopPlatform& platform);

}  // namespace lw
