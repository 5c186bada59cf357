// What the player shares: the sentence with their best score, and the social
// network's feed-dialog address that carries it, every value percent-encoded.
#pragma once

#include <string>

#include "game/core/deployment_settings.h"

namespace lw {

class PlatformServices;

// The localised menuInforDetail + ". " + menuInforStart + " " + the best
// score + " " + menuInforEnd.
std::string ShareText();
// The feed dialog's address: the base followed by app_id, link, picture,
// name (the score sentence), caption, description and redirect_uri, in that
// order, each value percent-encoded so no text can break the address.
std::string FeedDialogLink(const DeploymentSettings& deployment, const std::string& description);

// The menu's share: the share text through the feed dialog, in the browser.
void ClickShareFB(PlatformServices& platform);
// Opens the feed dialog with `description`.
void ClickShareFBOld(PlatformServices& platform, const std::string& description);
// Whether the share reward (the character codeHeroReward) is already owned.
bool CheckReceivedFB();

}  // namespace lw
