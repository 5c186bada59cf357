// The feed-dialog address: its keys in order, and every value coming back
// whole whatever characters a translation or setting holds.
#include "game/core/share_link.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/modules.h"
#include "tests/game_core/game_core_fixture.h"

namespace lw::test {
namespace {

std::string Decode(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The query's keys in order with their decoded values.
std::vector<std::pair<std::string, std::string>> Query(const std::string& link, const std::string& base) {
    EXPECT_EQ(link.rfind(base + "?", 0), 0u) << link;
    std::vector<std::pair<std::string, std::string>> out;
    std::string rest = link.substr(base.size() + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string part = rest.substr(0, amp);
        const auto eq = part.find('=');
        out.emplace_back(part.substr(0, eq), Decode(part.substr(eq + 1)));
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    return out;
}

using ShareLinkTest = GameCoreTest;

TEST_F(ShareLinkTest, EveryValueSurvivesTheAddressWhole) {
    DeploymentSettings deployment;
    deployment.shareDialogUrl = "https://social.example/dialog/feed";
    deployment.shareAppId = "12 34";
    deployment.shareCaption = "Run & jump #1 + more = 100% fun";
    deployment.shareRedirectUrl = "https://social.example/?a=b&c=d";
    Modules::linkChange = "https://store.example/app";
    Modules::linkStoreGame = "?index=0";
    Modules::linkIconGame = "https://store.example/icon.png";
    Modules::totalScore = 1234.0f;
    const std::string description = "走る & 跳ぶ #%=+ done";
    const auto query = Query(FeedDialogLink(deployment, description), deployment.shareDialogUrl);
    // Without a scene's languages the texts are their keys.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"app_id", "12 34"},
        {"link", "https://store.example/app?index=0"},
        {"picture", "https://store.example/icon.png"},
        {"name", "menuInforStart 1234 menuInforEnd"},
        {"caption", "Run & jump #1 + more = 100% fun"},
        {"description", description},
        {"redirect_uri", "https://social.example/?a=b&c=d"},
    };
    EXPECT_EQ(query, expected);
}

TEST_F(ShareLinkTest, TheShareRewardCountsAsReceivedOnceItsCharacterIsOwned) {
    Modules::listHeroUnlock = {"001"};
    EXPECT_FALSE(CheckReceivedFB());
    Modules::listHeroUnlock = {"001", Modules::codeHeroReward};
    EXPECT_TRUE(CheckReceivedFB());
}

}  // namespace
}  // namespace lw::test
