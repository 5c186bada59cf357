// The result, new-high-score and opponent parts in a headless runtime against
// the real service: what the pages show, post and fetch, and when they stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/core/scene_ports.h"
#include "game/language/all_languages.h"
#include "game/online/get_country_player.h"
#include "game/online/load_list_enemy.h"
#include "game/online/online_pages.h"
#include "game/online/page_achievement.h"
#include "game/online/page_high_score.h"
#include "tests/online/live_service.h"
#include "tests/support/runtime_game.h"
#include "tests/support/test_platform.h"

namespace lw::testing {
namespace {

// Drives the online pages frame by frame in a headless runtime and checks what they show, post and
// fetch against a score service on loopback. The fixture wires runtime, game context, preferences
// and pages to its own service; a test then sets the static Modules values, opens a page and runs
// frames until the effect appears. Modules and SaveLoadData are process-wide, so they are reset or
// detached around each test and pointed back after a second client has used them.
std::filesystem::path Content() {
    const char* source = std::getenv("LANEWAY_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

class OnlinePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        // Loaded only when not yet present, so tests in the same process do not read the language
        // files again.
        if (!AllLanguages::Loaded()) AllLanguages::Load(Content() / "language");
        char pattern[] = "/tmp/laneway-pages-XXXXXX";
        folder_ = mkdtemp(pattern);
        RuntimeOptions options;
        options.headless = true;
        options.network = true;
        options.storeFolder = folder_;
        options.deviceId = "TESTDEVICE01";
        runtime_ = std::make_unique<Runtime>(options);
        LoadLanguageFonts(runtime_->Fonts());
        game_ = std::make_unique<GameContext>(lw::test::RuntimeGame(*runtime_, platform_, Content()));
        // Store and key must be in place before the first frame below, which stores the country
        // code through them. The key comes from the same device id as the runtime options.
        SaveLoadData::UseStore(&runtime_->Prefs());
        SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDeviceId("TESTDEVICE01");
        service_.UseInGame();
        pages_ = BuildOnlinePages(*game_, *runtime_, OpenScenePorts(runtime_->GetWorld()));
        RegisterOnlineFields(runtime_->Fields());
        Frames(1);  // starts: the country code is stored
    }
    void TearDown() override {
        // The store belongs to the runtime, so it is detached before the runtime goes; the game
        // context was built from the runtime and goes before it too.
        SaveLoadData::UseStore(nullptr);
        game_.reset();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        ResetModules();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Frame(1.0 / 60.0);
    }
    // Gives up after ten seconds of real time and only returns false, so callers wrap it in
    // ASSERT_TRUE to stop the test there.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
        }
        return true;
    }
    // The value picks the way in: "2" opens the page as after a run, "1" as from the menu.
    void Open(bool afterRun) { ASSERT_EQ(runtime_->Fields().Set("online.open", afterRun ? "2" : "1"), ""); }
    std::string TextOf(ObjectRef ref) {
        // A ref without a text widget reads as "?", which fails a comparison visibly and makes
        // std::stoi throw in the callers that count.
        auto* text = WidgetOf<ui::Text>(ref);
        return text ? text->content : "?";
    }
    // What count-up texts settle on: each starts from 0 and only goes up.
    std::vector<std::string> CountedUp(const std::vector<ObjectRef>& texts) {
        // The first reading is taken before any frame runs here, so call this straight after the
        // action that restarts the count.
        std::vector<int> last;
        for (const ObjectRef& t : texts) {
            last.push_back(std::stoi(TextOf(t)));
            EXPECT_EQ(last.back(), 0) << "a count-up starts from nothing";
        }
        // 90 frames are 1.5 s of game time; a count that takes longer shows up as a wrong settled
        // value.
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const int now = std::stoi(TextOf(texts[i]));
                EXPECT_GE(now, last[i]) << "and only goes up";
                last[i] = now;
            }
        }
        std::vector<std::string> settled;
        for (const ObjectRef& t : texts) settled.push_back(TextOf(t));
        return settled;
    }
    // Other players, posted through a second client.
    void Seed(const std::vector<std::pair<std::string, float>>& players, const std::string& country) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            Modules::fbName = players[i].first;
            // The post sends the static totalScore, so the test player's own best is put aside and
            // restored after each seeded player.
            const float best = Modules::totalScore;
            Modules::totalScore = players[i].second;
            // Index and country make the id, as in OTHER0CN and OTHER1CN, so the players of one
            // call stay distinct.
            ClientWorld other({"OTHER" + std::to_string(i) + country, ""}, country);
            ASSERT_EQ(other.Post(), true);
            Modules::totalScore = best;
        }
        Modules::fbName = "Me";
        // Each second client pointed the store at its own preferences and cleared it when
        // destroyed; without this the pages would have no store.
        SaveLoadData::UseStore(&runtime_->Prefs());
        SaveLoadData::khoaBiMat = SaveLoadData::KeyFromDeviceId("TESTDEVICE01");
    }

    std::filesystem::path folder_;
    // Lives from before SetUp until after TearDown, so the service can answer for as long as the
    // runtime exists.
    LiveService service_;
    std::unique_ptr<Runtime> runtime_;
    lw::test::TestPlatform platform_;
    std::unique_ptr<GameContext> game_;
    OnlinePages pages_;
};

TEST_F(OnlinePagesTest, AfterARunThePagePostsAndShowsTheRankedLists) {
    Seed({{"Zed", 5000}, {"Amy", 300}}, "CN");
    EXPECT_EQ(StoredCountryCode(), "CN") << "the first start stored the deployment's code";
    Modules::fbName = "Me";
    Modules::totalScore = 1200;
    Modules::scorePlayer = 1200;
    Modules::coinPlayer = 40;
    Modules::totalCoin = 90;
    Open(true);
    PageAchievement& page = *pages_.achievement;
    EXPECT_FALSE(Modules::showScorePlay);
    // After a run the coin text counts to the run's 40, not to the total of 90.
    EXPECT_EQ(CountedUp({page.textHighScore, page.textHighCoin}), (std::vector<std::string>{"1200", "40"}));
    // Only two players were seeded, so a third name shows that the page's own post was stored
    // before the lists were fetched. By score they rank Zed 5000, Me 1200, Amy 300.
    ASSERT_TRUE(FramesUntil([&] { return page.world.shownNames.size() == 3 && page.country.shownNames.size() == 3; }));
    EXPECT_TRUE(page.statusPost);
    EXPECT_EQ(page.world.shownNames, (std::vector<std::string>{"Zed", "Me", "Amy"}));
    EXPECT_EQ(page.country.shownNames, page.world.shownNames) << "all three are in CN";
    EXPECT_FALSE(page.world.loading->ActiveSelf());
    // Once a list is shown its "Loading" stays hidden, whichever tab shows it.
    for (void (PageAchievement::*tab)() : {&PageAchievement::ButtonTopCountryClick, &PageAchievement::ButtonTopWorldClick,
                                           &PageAchievement::ButtonTopCountryClick}) {
        (page.*tab)();
        Frames(2);
        for (const Leaderboard* board : {&page.country, &page.world})
            EXPECT_FALSE(board->loading->ActiveInHierarchy() && WidgetOf<ui::Widget>(board->loading)->ActiveInHierarchy())
                << board->name << " list shows \"Loading\" under its rows";
    }
    GameObject* rows = Modules::GetChildObject(page.world.built.Get(), "Content");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->ChildCount(), 3u);
    // Child 1 is the second row: ranks are shown from 1 while children count from 0, and the
    // shading below goes by the child index.
    EXPECT_EQ(TextOf(Modules::GetChildObject(rows->Child(1), "Index")->Ref()), "2");
    EXPECT_EQ(WidgetOf<ui::Image>(rows->Child(1))->color, Modules::colorListLine) << "odd rows are shaded";
    // Names are chosen by other players, so their text must not be parsed as markup.
    EXPECT_FALSE(WidgetOf<ui::Text>(Modules::GetChildObject(rows->Child(0), "Name")->Ref())->style.rich);
}

TEST_F(OnlinePagesTest, TheDoubleCoinOfferBlinksAfterARunAndPaysOnceSavedAtOnce) {
    Modules::coinPlayer = 40;
    Modules::totalCoin = 90;
    Open(true);
    PageAchievement& page = *pages_.achievement;
    auto* button = WidgetOf<ui::Button>(page.doubleCoin);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable);
    // A colour lasts 30 frames. Counted from this one, frame 32 is at about 0.53 s, in the second
    // colour, and frame 62 at about 1.03 s, back in the first; neither sits on the moment of
    // change.
    Frames(1);
    const Vec4 first = button->color;
    Frames(31);
    EXPECT_NE(button->color, first) << "blinks every 0.5 s";
    Frames(30);
    EXPECT_EQ(button->color, first);

    // The test platform grants the reward within the call, so the payment is already made when
    // DoubleCoins returns: 90 + 40 = 130.
    platform_.videoEarnsReward = true;
    page.DoubleCoins();
    EXPECT_EQ(Modules::itemBonusViewAds, "DoubleCoins");
    EXPECT_EQ(platform_.lastVideoRequest, video::kDoubleCoins);
    EXPECT_EQ(Modules::totalCoin, 130);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "130") << "saved at once";
    EXPECT_FALSE(button->interactable);
    // The text restarts from 0 and settles on 2 x 40, the run's doubled coins, while the total
    // stands at 130.
    EXPECT_EQ(CountedUp({page.textHighCoin}), (std::vector<std::string>{"80"})) << "twice the run's coins";
    // Tries both ways to a second payment, the reward callback by itself and another press of the
    // button.
    page.CallReward(true);
    page.DoubleCoins();
    EXPECT_EQ(Modules::totalCoin, 130) << "paid at most once per run";
    const Vec4 settled = button->color;
    // Longer than the 30 frames between colour changes, so a blink still running would be caught.
    Frames(40);
    EXPECT_EQ(button->color, settled) << "the blinking stopped";

    Open(false);  // reopened from the menu: nothing more to pay
    EXPECT_FALSE(page.OfferOpen());
    page.CallReward(true);
    EXPECT_EQ(Modules::totalCoin, 130);
}

TEST_F(OnlinePagesTest, FromTheMenuThePageShowsTheBestAndADisabledOffer) {
    Modules::totalScore = 777;
    Modules::totalCoin = 55;
    Modules::totalKey = 4;
    Open(false);
    PageAchievement& page = *pages_.achievement;
    // Opened from the menu, the same two texts count to the stored best and the coin total instead
    // of a run's result.
    EXPECT_EQ(CountedUp({page.textHighScore, page.textHighCoin}), (std::vector<std::string>{"777", "55"}));
    EXPECT_EQ(TextOf(page.textKey), "4");
    EXPECT_FALSE(WidgetOf<ui::Button>(page.doubleCoin)->interactable);
    EXPECT_EQ(WidgetOf<ui::Button>(page.doubleCoin)->color, page.colorBlinkCoinA);
    // A reward reported with no run behind it must leave the 55 coins alone.
    page.CallReward(true);
    EXPECT_EQ(Modules::totalCoin, 55);
    EXPECT_EQ(TextOf(page.textScore), AllLanguages::Get("topScore", 0));
}

TEST_F(OnlinePagesTest, ClosingThePageBeforeTheAcknowledgementFetchesNoList) {
    DeploymentSettings unreachable;
    unreachable.scoreServiceBase = "http://127.0.0.1:9/";  // discard port: refused at once
    // Set before the page opens, so its post is never acknowledged and the page stays in its
    // waiting state.
    UseDeployment(unreachable);
    Open(false);
    PageAchievement& page = *pages_.achievement;
    // Three seconds of game time, enough for a wait that repeats each second to come round more
    // than once.
    Frames(3 * 60);
    EXPECT_FALSE(page.statusPost);
    EXPECT_TRUE(page.IsInvoking("PostScoreWorld")) << "still waiting once per second";
    EXPECT_TRUE(page.world.loading->ActiveSelf());
    page.ButtonGoHomeClick();
    // Leaving must cancel the repeating wait as well; otherwise it would go on for a page that is
    // closed.
    EXPECT_FALSE(page.IsInvoking());
    EXPECT_FALSE(page.world.Built());
}

TEST_F(OnlinePagesTest, TabsShowTheirListInFrontAndLookSelected) {
    PageAchievement& page = *pages_.achievement;
    Open(false);
    // The order friend, country, world, multiplayer is shared by kTabButtons, the expected flags
    // and the chosen index below; change them together.
    const std::array<ObjectRef, 4> lists{page.parentListFriend, page.country.parent, page.world.parent,
                                         page.multiplayer.parent};
    const auto shown = [&] {
        std::vector<bool> out;
        for (const ObjectRef& list : lists) out.push_back(list->ActiveSelf());
        return out;
    };
    // The shown list drawn last among its siblings, so nothing left in place covers it.
    const auto front = [&] {
        const auto& siblings = WidgetOf<ui::Widget>(lists[0])->Parent()->Children();
        // Overwritten by each active match in sibling order, so it ends as the index of the list
        // drawn last, or -1 when none is active.
        int found = -1;
        for (const auto& sibling : siblings)
            for (std::size_t i = 0; i < lists.size(); ++i)
                if (sibling.get() == WidgetOf<ui::Widget>(lists[i]) && lists[i]->ActiveSelf()) found = int(i);
        return found;
    };
    // Asks only that no other tab has the chosen tab's colour; which colour that is does not
    // matter here.
    const auto looksSelected = [&](int tab) {
        GameObject* root = Modules::containAchievement.Get();
        const Vec4 chosen = ChildWidget<ui::Button>(root, PageAchievement::kTabButtons[std::size_t(tab)])->color;
        for (int i = 0; i < 4; ++i)
            if (i != tab && ChildWidget<ui::Button>(root, PageAchievement::kTabButtons[std::size_t(i)])->color == chosen) return false;
        return true;
    };
    struct Step {
        const char* tab;
        void (PageAchievement::*click)();
        std::vector<bool> shown;  // friend, country, world, multiplayer
        int chosen;
    };
    // The steps run in this order on one open page, each starting from the state the last one
    // left. World follows multiplayer, whose list stays active, so only the sibling order can show
    // world in front.
    const std::vector<Step> steps = {
        {"country", &PageAchievement::ButtonTopCountryClick, {false, true, true, false}, 1},
        {"multiplayer", &PageAchievement::ButtonTopMultiplayerClick, {false, false, true, true}, 3},
        {"world", &PageAchievement::ButtonTopWorldClick, {false, false, true, true}, 2},
        {"friends", &PageAchievement::ButtonTopFacebookClick, {true, false, true, false}, 0},
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(looksSelected(2)) << "the page opens on the world tab";
    for (const Step& s : steps) {
        (page.*s.click)();
        EXPECT_EQ(shown(), s.shown) << s.tab << ": the world list is left in place as the table says";
        EXPECT_EQ(front(), s.chosen) << s.tab << ": the chosen list covers the one left in place";
        EXPECT_TRUE(looksSelected(s.chosen)) << s.tab;
    }
}

TEST_F(OnlinePagesTest, OpponentsAreTheCountrysPlayersNotBelowTheBest) {
    Seed({{"A", 900}, {"B", 700}, {"C", 400}}, "CN");
    Modules::totalScore = 700;
    Modules::fbName = "Me";
    pages_.rivals->CallStart();
    ASSERT_TRUE(FramesUntil([] { return !Modules::fbNameEnemy.empty(); }));
    // The bound is inclusive: with a best of 700, A at 900 and B at 700 stay, while C at 400 is
    // left out.
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"A", "B", "Me"})) << "the player's own 700 counts too";
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 700, 700}));
    // Names, scores and avatars are parallel lists with one entry per opponent.
    EXPECT_EQ(Modules::fbAvatarEnemy.size(), 3u);

    Modules::countryEnemy = 0;
    // With competitors off, the start must still empty the names left by the first half of the
    // test.
    pages_.rivals->CallStart();
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
    EXPECT_FALSE(pages_.rivals->IsInvoking()) << "competitors off: no request at reset";
}

TEST(SetRivals, KeepsServiceOrderAndDropsNonIntegers) {
    ResetModules();
    // The best is 700, so c falls below it. The texts of d and e stand for numbers far above it
    // and are dropped for their form: "9e9" is not plain digits, and 99999999999 exceeds the
    // 32-bit maximum of 2147483647.
    SetRivals({{"a", "Null", "900", 0}, {"b", "Null", "700", 1}, {"c", "Null", "400", 2}, {"d", "Null", "9e9", 3},
               {"e", "Null", "99999999999", 4}},
              700.0f);
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 700}));
    ResetModules();
}

TEST_F(OnlinePagesTest, TheStoredCountryCodeIsKeptOnceSet) {
    EXPECT_EQ(StoredCountryCode(), "CN");
    SaveLoadData::SaveData("CodeCountry", "VN", true);
    // A new behaviour acts on the next frame, hence the frame before each check. It leaves "VN"
    // alone but treats "Null" as not set and stores the deployment's code again.
    runtime_->GetWorld().Create("Again").AddBehaviour<GetCountryPlayer>();
    Frames(1);
    EXPECT_EQ(StoredCountryCode(), "VN");
    SaveLoadData::SaveData("CodeCountry", "Null", true);
    runtime_->GetWorld().Create("Again").AddBehaviour<GetCountryPlayer>();
    Frames(1);
    EXPECT_EQ(StoredCountryCode(), "CN");
    EXPECT_EQ(GetCountryPlayer::ToCountryCode("Czech"), "HK");
    // An unknown country name maps to the same "Null" that marks a code as not set.
    EXPECT_EQ(GetCountryPlayer::ToCountryCode("Klingon"), "Null");
}

TEST_F(OnlinePagesTest, TheHighScorePageCountsUpToTheNewBestBehindABurst) {
    Modules::totalScore = 4321;
    Modules::containHighScore->SetActive(true);
    ASSERT_TRUE(CallStartOnlinePage(*Modules::GetChildObject(Modules::containHighScore.Get(), "MainCamera")));
    PageHighScore& page = *pages_.highScore;
    auto* burst = WidgetOf<ui::Widget>(page.burst);
    ASSERT_NE(burst, nullptr);
    // Read before any frame runs, so the first entry is the value the count starts from.
    std::vector<int> shown{std::stoi(TextOf(page.textHighScore))};
    float largest = burst->scale.x;
    // 150 frames are 2.5 s, which covers the whole count and leaves the burst time to settle.
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        shown.push_back(std::stoi(TextOf(page.textHighScore)));
        largest = std::max(largest, burst->scale.x);
    }
    EXPECT_EQ(shown.front(), 0) << "the count starts from nothing";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "and only goes up";
    // More than 30 frames, half a second, must show a value strictly between the ends, so a jump
    // straight to 4321 fails.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int s) { return s > 0 && s < 4321; }), 30)
        << "for a good part of a second and a half";
    EXPECT_EQ(shown.back(), 4321) << "ending on the new best";
    EXPECT_GT(largest, 1.05f) << "the burst pops past its size";
    EXPECT_NEAR(burst->scale.x, 1.0f, 0.06f) << "and settles to a gentle pulse";
}

TEST_F(OnlinePagesTest, TheHighScorePageLeadsToTheBoxesWhenThePlayerHoldsSome) {
    // Just a container and its MainCamera child for TapToContinue to switch to. It starts hidden,
    // so that ActiveSelf proves the switch.
    GameObject& boxPage = runtime_->GetWorld().Create("ContainOpenBox");
    runtime_->GetWorld().Create("MainCamera", &boxPage);
    boxPage.SetActive(false);
    Modules::containOpenBox = boxPage.Ref();
    Modules::totalScore = 4321;
    Modules::containHighScore->SetActive(true);
    ASSERT_TRUE(CallStartOnlinePage(*Modules::GetChildObject(Modules::containHighScore.Get(), "MainCamera")));
    // Waits for the count to end, so the tap below is tested as the way onward from a finished
    // page.
    ASSERT_TRUE(FramesUntil([&] { return TextOf(pages_.highScore->textHighScore) == "4321"; }));

    Modules::totalMysteryBox = 2;
    pages_.highScore->TapToContinue();
    EXPECT_TRUE(boxPage.ActiveSelf());
    EXPECT_FALSE(Modules::containHighScore->ActiveSelf());
    EXPECT_FALSE(Modules::containAchievement->ActiveSelf());

    Modules::totalMysteryBox = 0;
    // The first tap hid this page, so it is shown again before the tap without boxes, which must
    // lead to the result page.
    Modules::containHighScore->SetActive(true);
    pages_.highScore->TapToContinue();
    EXPECT_TRUE(Modules::containAchievement->ActiveSelf());
}

}  // namespace
}  // namespace lw::testing
