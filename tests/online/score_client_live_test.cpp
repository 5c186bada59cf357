// The game's client against the real service over loopback: acknowledgement
// and counters, ranked and capped lists, injection attempts in every field,
// and the secret that binds an id to its install.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/modules.h"
#include "tests/online/live_service.h"

namespace lw::testing {
namespace {

const DeviceIdentity kPlayer{"PLAYER0001", "secret-of-player-0001"};

class ScoreClientLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        service.UseInGame();
    }
    void TearDown() override { ResetModules(); }

    // One post from a fresh install of `device`, acknowledged or not.
    static bool PostAs(const DeviceIdentity& device, const std::string& name, float score,
                       const std::string& country = "VN") {
        Modules::fbName = name;
        Modules::totalScore = score;
        ClientWorld player(device, country);
        const auto acknowledged = player.Post();
        EXPECT_TRUE(acknowledged.has_value()) << "no answer for " << device.id;
        return acknowledged.value_or(false);
    }

    static std::vector<std::string> Names(const std::optional<std::vector<protocol::ScoreEntry>>& rows) {
        std::vector<std::string> names;
        if (rows)
            for (const auto& row : *rows) names.push_back(row.name);
        return names;
    }

    LiveService service;
};

TEST_F(ScoreClientLiveTest, AcknowledgedPostZeroesTheRaceCountersAndARefusedOneKeepsThem) {
    ClientWorld game(kPlayer);
    Modules::fbName = "Ann";
    Modules::totalScore = 1234.5f;  // halves go to the even neighbour
    Modules::winNow = 2, Modules::loseNow = 1, Modules::failNow = 3;
    ASSERT_EQ(game.Post(), true);
    EXPECT_EQ(std::tie(Modules::winNow, Modules::loseNow, Modules::failNow), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Names(game.List(ScoreList::world)), std::vector<std::string>{"Ann"});
    EXPECT_EQ(game.List(ScoreList::world)->front().scoreText, "1234");
    EXPECT_EQ(game.List(ScoreList::multiplayer)->front().scoreText, "2") << "wins were added";

    // Another install claiming the same id is refused: its counters wait for a later post.
    ClientWorld impostor({kPlayer.id, "another-secret-0000"});
    Modules::winNow = 5;
    Modules::totalScore = 99999.0f;
    ASSERT_EQ(impostor.Post(), false);
    EXPECT_EQ(Modules::winNow, 5);
    EXPECT_EQ(game.List(ScoreList::world)->front().scoreText, "1234");
    EXPECT_EQ(game.List(ScoreList::multiplayer)->front().scoreText, "2");

    // The real install still posts, and the kept counter travels with it.
    ASSERT_EQ(game.Post(), true);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(game.List(ScoreList::multiplayer)->front().scoreText, "7");
}

TEST_F(ScoreClientLiveTest, AnIdGivenByHandPostsWithoutSecretAndCannotClaimABoundId) {
    EXPECT_TRUE(PostAs({"HANDGIVEN1", ""}, "Hand", 10)) << "ids that never bound a secret post without one";
    EXPECT_TRUE(PostAs({"HANDGIVEN1", ""}, "Hand", 20));
    EXPECT_TRUE(PostAs(kPlayer, "Owner", 30));
    EXPECT_FALSE(PostAs({kPlayer.id, ""}, "Thief", 4000)) << "a bound id needs its secret";
    ClientWorld reader(kPlayer);
    EXPECT_EQ(Names(reader.List(ScoreList::world)), (std::vector<std::string>{"Owner", "Hand"}));
}

TEST_F(ScoreClientLiveTest, ListsComeBackRankedCappedAndTheCountryListHoldsOnlyTheCountry) {
    for (int i = 0; i < 35; ++i) {
        // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        ASSERT_TRUE(PostAs({"ID" + std::to_string(100 + i), ""}, "P" + std::to_string(i), float(i * 10),
                           i % 2 ? "CN" : "VN"));
#pragma GCC diagnostic pop
    }
    ClientWorld reader({"READER0001", ""}, "CN");
    const auto world = reader.List(ScoreList::world);
    ASSERT_TRUE(world.has_value());
    ASSERT_EQ(world->size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ((*world)[i].lineIndex, i);
        EXPECT_EQ((*world)[i].name, "P" + std::to_string(34 - i));
        EXPECT_EQ((*world)[i].avatarUrl, "Null");
    }
    const auto country = reader.List(ScoreList::country);
    ASSERT_TRUE(country.has_value());
    EXPECT_EQ(country->size(), 17u);
    EXPECT_TRUE(std::all_of(country->begin(), country->end(), [](const protocol::ScoreEntry& e) {
        return std::stoi(e.name.substr(1)) % 2 == 1;
    }));

    ClientWorld nowhere({"READER0002", ""}, "");
    EXPECT_EQ(nowhere.List(ScoreList::country), std::nullopt) << "no country: the service has no list";
}

TEST_F(ScoreClientLiveTest, InjectionAttemptsInEveryFieldChangeNothing) {
    ASSERT_TRUE(PostAs({"VICTIM0001", ""}, "Victim", 500));
    const std::string attacks[] = {"'; DROP TABLE players; --", "x' OR '1'='1", "1; UPDATE players SET score=999999",
                                   "\"); DELETE FROM players; --", "%27%3B--"};
    int n = 0;
    for (const std::string& attack : attacks) {
        // Through the client every field is cleaned to what the service takes,
        // so each attempt is posted and stored as plain text or dropped.
        std::string id = "A" + std::to_string(++n) + attack;
        std::erase(id, ' ');  // an id with a space would not be sent at all
        Modules::fbLinkAvatar = attack;
        EXPECT_TRUE(PostAs({id, attack}, attack, 1, attack)) << attack;
        Modules::fbLinkAvatar = "Null";
    }
    ClientWorld reader({"READER0001", ""}, "VN");
    const auto world = reader.List(ScoreList::world);
    ASSERT_TRUE(world.has_value());
    ASSERT_EQ(world->size(), 6u) << "every player is still there";
    EXPECT_EQ(world->front().name, "Victim");
    EXPECT_EQ(world->front().scoreText, "500");
    for (std::size_t i = 1; i < world->size(); ++i) {
        EXPECT_EQ((*world)[i].avatarUrl, "Null");
        EXPECT_EQ((*world)[i].scoreText, "1");
    }
    EXPECT_EQ((*world)[1].name.find(';'), std::string::npos);
}

}  // namespace
}  // namespace lw::testing
