// The leaderboard page and its JSON: the visitor's language, the same lists
// and order as the game's scripts, escaping, and the page's HTTP answers.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "server/score/http_server.h"
#include "server/score/leaderboard_page.h"
#include "server/score/page_text.h"
#include "server/score/score_service.h"
#include "tests/score/backends.h"
#include "tests/score/http_client.h"
#include "tests/score/loopback_http.h"

namespace lw::score::testing {
namespace {

// Covers the leaderboard from language choice to finished page. The PageText tests call the
// language functions directly and need no server. The fixture then starts a real server on each
// backend, fills it through the game's own POST script and fetches the JSON and HTML with Get.
// Comparing those with the script's answer ties the three views of one store together.
TEST(PageText, TheLanguageComesFromTheArgumentElseTheBrowsersWeightsElseEnglish) {
    struct Case {
        const char* requested;
        const char* acceptLanguage;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "EN"},
        {"SA", "de", "SA"},                   // the picker beats the browser
        {"xx", "pt-BR", "PT"},                // an unknown pick is ignored
        {"", "ar-EG,en;q=0.8", "SA"},         // region tags count by their language
        {"", "fr;q=0.3, ja;q=0.9", "JP"},     // the highest weight wins
        {"", "xx, de-AT;q=0.5", "DE"},        // languages we lack are passed over
        {"", "zh-Hant-TW", "CN"},
        {"", "en;q=0, vi", "VN"},             // q=0 means "not this one"
        {"", "ru;q=abc, ko;q=0.1", "KR"},     // a malformed weight counts as none
        {"", "es;q=0.5, fr;q=0.5", "ES"},     // equal weights: the visitor's order
        {"", "*", "EN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePageText(c.requested, c.acceptLanguage).code, c.expected)
            << "lang=" << c.requested << " Accept-Language: " << c.acceptLanguage;
    }
}

TEST(PageText, ThePageSpeaksExactlyTheGamesLanguages) {
    std::set<std::string> game;
    // The path is relative, so the test has to run from the folder that holds content; otherwise
    // the iterator throws.
    for (const auto& entry : std::filesystem::directory_iterator("content/language")) {
        // The file stem is the language code, so EN.json stands for EN.
        if (entry.path().extension() == ".json") game.insert(entry.path().stem().string());
    }
    std::set<std::string> page;
    for (const PageText& text : AllPageTexts()) page.insert(std::string(text.code));
    // Comparing whole sets catches both a game language without a page text and a page text
    // without a game language.
    EXPECT_EQ(page, game);
}

struct Page {
    long status = 0;
    std::string body;
    std::string headers;
};

// Serves as both the body and the header callback, each with its own string. The data has no
// terminating NUL, so the length must come from the two counts.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Fetches a URL with a plain GET. A failed transfer leaves status at 0, so a status check in a
// test also catches a dead connection.
Page Get(const std::string& url, const std::string& acceptLanguage = "") {
    Page page;
    CURL* curl = curl_easy_init();
    if (!curl) return page;
    curl_slist* headers = nullptr;
    // Appending to a null list creates it. With no language given the list stays null and no
    // Accept-Language header is sent.
    if (!acceptLanguage.empty()) headers = curl_slist_append(headers, ("Accept-Language: " + acceptLanguage).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &page.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &page.status);
    // libcurl uses the list during the transfer without copying it, so it can be freed only now.
    // Freeing a null list does nothing.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return page;
}

class LeaderboardPageTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the code below would go on to use a store that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        ServiceSettings settings;
        settings.base = "/score/";
        service = std::make_unique<ScoreService>(*store, Offers::Parse(kOffers), settings, [] { return 1; });
        server = std::make_unique<HttpServer>(*service, LoopbackHttp(2));
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server->Port()) + path;
    }

    // Goes through the script rather than the store, so the pages are tested on data that arrived
    // as the game sends it. The assertion ends this helper on failure, not the calling test.
    void PostScore(const std::string& id, const std::string& name, int score, const std::string& country, int wins) {
        const HttpAnswer answer = PostForm(Url("/score/PostScoreKQ.php"),
                                           {{"table", "useTravona"}, {"idUser", id}, {"name", name}, {"avatar", "Null"},
                                            {"score", std::to_string(score)}, {"country", country},
                                            {"win", std::to_string(wins)}, {"lose", "0"}, {"fail", "0"}});
        ASSERT_EQ(answer.body, "Done") << id;
    }

    // A small valid set: kind 1 is below the 3 mission kinds, RUN uses the listed letters, and min
    // is less than max.
    static constexpr const char* kOffers =
        R"({"missionKinds": 3, "challengeLetters": "RUN", "missions": [{"kind": 1, "count": 5, "rewardKind": 0,
            "reward": 100}], "challenges": [{"word": "RUN", "rewardKind": 1, "min": 1, "max": 2}]})";

    // Declared before the server so that it is destroyed after it, since the server works on this
    // service.
    std::unique_ptr<ScoreService> service;
    std::unique_ptr<HttpServer> server;
};

TEST_P(LeaderboardPageTest, PageAndJsonShowTheScriptsListsInTheirOrder) {
    // Posted out of order on purpose: by score the list must read b with 900, c with 600, then a
    // with 300.
    PostScore("a", "Ann", 300, "CN", 1);
    // The name holds the characters that matter in HTML, and its double quote also needs escaping
    // in JSON.
    PostScore("b", "B&o\"b' <i>", 900, "CN", 4);
    PostScore("c", "Cleo", 600, "VN", 2);

    const Page json = Get(Url("/score/leaderboard.json?country=VN"));
    ASSERT_EQ(json.status, 200);
    EXPECT_NE(json.headers.find("Content-Type: application/json"), std::string::npos) << json.headers;
    const auto lists = nlohmann::json::parse(json.body);
    const std::string world =
        PostForm(Url("/score/GetScoreKQ.php"), {{"table", "useTravona"}, {"limit", "30"}}).body;
    // Rebuilds the script's text from parsed JSON, one name;avatar;score row per line, such as
    // Cleo;Null;600. Parsing first means that the comparison also proves the names survive JSON
    // escaping.
    std::string fromJson;
    for (const auto& row : lists["world"]) {
        // The newline goes between rows and not after the last, as in the script's answer.
        if (!fromJson.empty()) fromJson += '\n';
        fromJson += row["name"].get<std::string>() + ";" + row["avatar"].get<std::string>() + ";" +
                    std::to_string(row["score"].get<int>());
    }
    EXPECT_EQ(fromJson, world) << "the JSON's world list is the script's, row for row";
    EXPECT_EQ(lists["country"]["code"], "VN");
    // Fatal, because the next line indexes the first row.
    ASSERT_EQ(lists["country"]["rows"].size(), 1u);
    EXPECT_EQ(lists["country"]["rows"][0]["name"], "Cleo");
    // This list goes by wins, so b leads with 4 even though no country filter applies to it.
    EXPECT_EQ(lists["multiplayer"][0]["wins"], 4);
    // Ranks count from 1 while the array counts from 0.
    EXPECT_EQ(lists["world"][2]["rank"], 3);

    // Arabic has the higher weight, 1 by default against 0.5. The page must carry the standard
    // code ar and right-to-left direction, not the game's own code SA.
    const Page html = Get(Url("/score/"), "ar, en;q=0.5");
    ASSERT_EQ(html.status, 200);
    EXPECT_NE(html.headers.find("Content-Type: text/html; charset=utf-8"), std::string::npos) << html.headers;
    EXPECT_NE(html.headers.find("Content-Security-Policy: default-src 'none'"), std::string::npos) << html.headers;
    EXPECT_NE(html.body.find("<html lang=\"ar\" dir=\"rtl\">"), std::string::npos);
    // The bdi element keeps a name's direction apart from the text around it, which matters on a
    // right-to-left page.
    EXPECT_NE(html.body.find("<bdi>B&amp;o&quot;b&#39; &lt;i&gt;</bdi>"), std::string::npos) << html.body;
    EXPECT_EQ(html.body.find("<i>"), std::string::npos) << "a name never becomes markup";
    const std::size_t first = html.body.find("<bdi>B&amp;o");
    const std::size_t second = html.body.find("<bdi>Cleo</bdi>");
    const std::size_t third = html.body.find("<bdi>Ann</bdi>");
    EXPECT_TRUE(first < second && second < third) << "best first, as the world script answers";

    // The lower-case cleo must find Cleo, so the search ignores case. Her 600 comes second to 900,
    // hence rank 2 in the marked row.
    const Page found = Get(Url("/score/leaderboard?name=cleo&lang=EN&country=VN"));
    EXPECT_NE(found.body.find("<tr class=\"me\" id=\"me-world\"><td class=\"n\">2</td><td class=\"name\"><bdi>Cleo"),
              std::string::npos)
        << found.body;
    EXPECT_NE(found.body.find("<option value=\"VN\" selected>"), std::string::npos);
}

TEST_P(LeaderboardPageTest, OnlyThePagesPathsAnswerAGetAndBadArgumentsFallBack) {
    // CN is the sole country posted here, and the fallback below is expected to select it.
    PostScore("a", "Ann", 300, "CN", 0);
    EXPECT_EQ(Get(Url("/score/GetScoreKQ.php")).status, 404) << "the scripts stay POST only";
    EXPECT_EQ(Get(Url("/elsewhere")).status, 404);
    EXPECT_EQ(Get(Url("/score/leaderboard/x")).status, 404);
    // An unknown language, a lower-case or "Null" country and a name with a
    // line break are each ignored rather than echoed.
    const Page page = Get(Url("/score/leaderboard?lang=%3Cx%3E&country=Null&name=a%0Ab"));
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<html lang=\"en\""), std::string::npos);
    EXPECT_NE(page.body.find("<option value=\"CN\" selected>"), std::string::npos);
    // The search box comes back empty, so the refused name is not repeated in the page.
    EXPECT_NE(page.body.find("name=\"name\" maxlength=\"32\" dir=\"auto\" value=\"\""), std::string::npos);
    EXPECT_EQ(page.body.find("class=\"found\""), std::string::npos);
    EXPECT_EQ(Get(Url("/score/leaderboard?country=vn")).body.find("value=\"vn\""), std::string::npos);
}

// Runs each TEST_P once per backend, so both stores must give the same lists and order. The
// PageText tests are plain tests and run once.
INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardPageTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace lw::score::testing
