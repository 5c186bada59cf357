// The share link's parts come from the deployment and Modules; the texts from
// the current language.
#include "game/core/share_link.h"

#include <algorithm>

#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/platform/platform_services.h"
#include "game/platform/web_address.h"

namespace lw {
namespace {

using M = Modules;

std::string ScoreSentence() {
    return Localised("menuInforStart") + " " + std::to_string(RoundToInt(M::totalScore)) + " " + Localised("menuInforEnd");
}

}  // namespace

std::string ShareText() {
    // The description is a sentence already; its own full stop is not doubled.
    std::string detail = Localised("menuInforDetail");
    if (!detail.empty() && detail.back() == '.') detail.pop_back();
    return detail + ". " + ScoreSentence();
}

std::string FeedDialogLink(const DeploymentSettings& deployment, const std::string& description) {
    return deployment.shareDialogUrl + "?app_id=" + PercentEncode(deployment.shareAppId) +
           "&link=" + PercentEncode(M::linkChange + M::linkStoreGame) + "&picture=" + PercentEncode(M::linkIconGame) +
           "&name=" + PercentEncode(ScoreSentence()) + "&caption=" + PercentEncode(deployment.shareCaption) +
           "&description=" + PercentEncode(description) + "&redirect_uri=" + PercentEncode(deployment.shareRedirectUrl);
}

void ClickShareFB(PlatformServices& platform) { ClickShareFBOld(platform, ShareText()); }

void ClickShareFBOld(PlatformServices& platform, const std::string& description) {
    platform.OpenBrowser(FeedDialogLink(CurrentDeployment(), description));
}

bool CheckReceivedFB() {
    return std::find(M::listHeroUnlock.begin(), M::listHeroUnlock.end(), M::codeHeroReward) != M::listHeroUnlock.end();
}

}  // namespace lw
