// Deployment settings: file over defaults, command line over file, and the
// score-service links that follow the base address.
#include <gtest/gtest.h>

#include "game/core/deployment_settings.h"
#include "game/core/modules.h"
#include "tests/prefs/temp_folder.h"

namespace lw {
namespace {

// The settings in use are global, so the tests must not leak into each other. The defaults go back
// in first and the reset follows, because ResetModules builds the service links from whichever
// settings are in use.
class DeploymentSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        UseDeployment(DeploymentSettings{});
        ResetModules();
    }
    test::TempFolder folder_;
};

// A missing file is no error and yields the defaults. The link is right without a UseDeployment
// call, since Modules starts from those same defaults.
TEST_F(DeploymentSettingsTest, DefaultsTalkToTheLocalServer) {
    const DeploymentSettings settings = LoadDeploymentSettings(folder_.Path() / "missing.json");
    EXPECT_EQ(settings.scoreServiceBase, "http://127.0.0.1:8080/");
    EXPECT_EQ(Modules::linkGetMissions, "http://127.0.0.1:8080/GetMissions.php");
}

// Each entry stands alone: a value of the wrong type keeps its default. A document that is not an
// object, or not JSON at all, gives all the defaults instead of an exception.
TEST_F(DeploymentSettingsTest, FileEntriesOverrideOnlyWhatTheyName) {
    const struct { const char* content; const char* base; const char* name; } cases[] = {
        {R"({"scoreServiceBase": "https://scores.example.org/lw", "gameName": "Lanes"})",
         "https://scores.example.org/lw", "Lanes"},
        {R"({"gameName": 7})", "http://127.0.0.1:8080/", "Laneway"},
        {R"([1, 2])", "http://127.0.0.1:8080/", "Laneway"},
        {"not json", "http://127.0.0.1:8080/", "Laneway"},
    };
    for (const auto& c : cases) {
        const auto file = folder_.Path() / "config.json";
        // Every row overwrites the same file, so each load has to read it afresh.
        test::WriteFile(file, c.content);
        const DeploymentSettings settings = LoadDeploymentSettings(file);
        EXPECT_EQ(settings.scoreServiceBase, c.base) << c.content;
        EXPECT_EQ(settings.gameName, c.name) << c.content;
        EXPECT_EQ(settings.privacyPageUrl, kDefaultPrivacyPageUrl) << c.content;
    }
}

// The list is taken whole or not at all. One number among the strings discards the valid entry
// beside it too, and an empty list or a bare string also falls back to the default room.
TEST_F(DeploymentSettingsTest, RoomServicesComeAsAListFromFileOrOneFromTheCommandLine) {
    using List = std::vector<std::string>;
    const struct { const char* content; List rooms; } cases[] = {
        {R"({"rooms": ["10.0.0.5:5055", "10.0.0.6:5055"]})", {"10.0.0.5:5055", "10.0.0.6:5055"}},
        {R"({"rooms": []})", {"127.0.0.1:5055"}},
        {R"({"rooms": "10.0.0.5:5055"})", {"127.0.0.1:5055"}},
        {R"({"rooms": ["10.0.0.5:5055", 7]})", {"127.0.0.1:5055"}},
        {R"({"gameName": "Lanes"})", {"127.0.0.1:5055"}},
    };
    for (const auto& c : cases) {
        const auto file = folder_.Path() / "config.json";
        test::WriteFile(file, c.content);
        EXPECT_EQ(LoadDeploymentSettings(file).rooms, c.rooms) << c.content;
    }
    DeploymentSettings fromFile;
    fromFile.rooms = {"10.0.0.5:5055", "10.0.0.6:5055"};
    // The option replaces both rooms from the file with its single one; nothing is merged.
    EXPECT_EQ(ApplyDeploymentOptions(fromFile, {"--rooms=192.168.1.9:6000"}).rooms, List{"192.168.1.9:6000"});
}

// The base is given without a closing slash and the link still gets exactly one. The unknown
// --other option is passed over without disturbing the two known ones.
TEST_F(DeploymentSettingsTest, OptionsWinAndLinksFollowTheBaseThroughResets) {
    const DeploymentSettings settings =
        ApplyDeploymentOptions({}, {"--score-service=http://10.0.0.2:9000", "--game-name=Demo", "--other=1"});
    EXPECT_EQ(settings.gameName, "Demo");
    UseDeployment(settings);
    EXPECT_EQ(Modules::linkPost, "http://10.0.0.2:9000/PostScoreKQ.php") << "one slash between base and script";
    // A reset restores initial values, but the links must be rebuilt from the chosen base and not
    // from the default one.
    ResetModules();
    EXPECT_EQ(Modules::linkGetDataMultiplayer, "http://10.0.0.2:9000/GetDataMultiplayerKQ.php");
}

}  // namespace
}  // namespace lw
