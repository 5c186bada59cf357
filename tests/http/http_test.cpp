// The curl client against a local server: what arrives on the wire, what
// comes back, and every way a request can fail without blocking the game.
#include "engine/http/http.h"

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "tests/http/test_server.h"

namespace lw {
namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Running()) << "test server did not start"; }

    // Polls as a frame loop would; gives up after a generous limit so a
    // hanging transfer fails the test instead of the run.
    void WaitDone(const HttpHandle& request) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->done && std::chrono::steady_clock::now() < giveUp) {
            client_->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request->done) << "request never completed";
    }

    test::TestServer server_;
    std::unique_ptr<HttpClient> client_ = CreateCurlHttpClient();
};

TEST_F(HttpClientTest, PostFormArrivesEncodedInOrder) {
    const FormFields fields = {
        {"table", "useTravona"},       {"name", "Zoë & co=1+1"}, {"empty", ""},
        {"marks", "a/b?c#d%e;f"},      {"line", "x\ny z"},       {"tilde-ok_.~", "日本"},
    };
    const HttpHandle request = client_->PostForm(server_.Url("/echo"), fields);
    WaitDone(request);
    EXPECT_EQ(request->error, "");
    EXPECT_EQ(request->status, 200);
    EXPECT_EQ(request->text,
              "application/x-www-form-urlencoded\n"
              "table=useTravona&name=Zo%C3%AB%20%26%20co%3D1%2B1&empty=&marks=a%2Fb%3Fc%23d%25e%3Bf"
              "&line=x%0Ay%20z&tilde-ok_.~=%E6%97%A5%E6%9C%AC");
}

TEST_F(HttpClientTest, GetReturnsText) {
    const HttpHandle request = client_->Get(server_.Url("/text"));
    EXPECT_FALSE(request->done) << "nothing may complete before Poll";
    WaitDone(request);
    EXPECT_EQ(request->error, "");
    EXPECT_EQ(request->status, 200);
    EXPECT_EQ(request->text, "hello, laneway");
}

TEST_F(HttpClientTest, HttpErrorStatusIsAnErrorButKeepsTheBody) {
    const HttpHandle request = client_->Get(server_.Url("/missing"));
    WaitDone(request);
    EXPECT_EQ(request->status, 404);
    EXPECT_EQ(request->error, "HTTP 404");
    EXPECT_EQ(request->text, "missing");
}

// Finished transfers are reused: an answer still held is never overwritten,
// and a request made from a reused one starts with nothing of the last.
TEST_F(HttpClientTest, ReusedTransfersNeitherOverwriteNorCarryOverAnswers) {
    const HttpHandle held = client_->Get(server_.Url("/missing"));
    WaitDone(held);
    for (int round = 0; round < 3; ++round) {
        for (const char* path : {"/text", "/missing", "/text"}) {
            const HttpHandle request = client_->Get(server_.Url(path));
            WaitDone(request);
            const bool found = std::string(path) == "/text";
            EXPECT_EQ(request->status, found ? 200 : 404) << path;
            EXPECT_EQ(request->error, found ? "" : "HTTP 404") << path;
            EXPECT_EQ(request->text, found ? "hello, laneway" : "missing") << path;
        }
        const HttpHandle posted = client_->PostForm(server_.Url("/echo"), {{"round", std::to_string(round)}});
        WaitDone(posted);
        EXPECT_EQ(posted->text, "application/x-www-form-urlencoded\nround=" + std::to_string(round));
    }
    EXPECT_EQ(held->status, 404);
    EXPECT_EQ(held->error, "HTTP 404");
    EXPECT_EQ(held->text, "missing") << "a held answer was overwritten";
}

TEST_F(HttpClientTest, ManyRequestsRunSideBySide) {
    std::vector<HttpHandle> requests;
    for (int i = 0; i < 20; ++i) requests.push_back(client_->Get(server_.Url("/text")));
    for (const HttpHandle& request : requests) {
        WaitDone(request);
        EXPECT_EQ(request->text, "hello, laneway");
    }
}

TEST_F(HttpClientTest, BytesAreCappedWhileReceiving) {
    struct Case {
        const char* path;  // with and without an announced length
        std::size_t cap;
        bool fits;
    };
    const Case cases[] = {
        {"/large", 1000, false},
        {"/stream", 1000, false},
        {"/large", test::kLargeBodyBytes, true},
        {"/stream", test::kLargeBodyBytes, true},
        {"/stream", test::kLargeBodyBytes - 1, false},
    };
    for (const Case& c : cases) {
        const HttpHandle request = client_->GetBytes(server_.Url(c.path), c.cap);
        WaitDone(request);
        if (c.fits) {
            EXPECT_EQ(request->error, "") << c.path << " cap " << c.cap;
            EXPECT_EQ(request->bytes, std::vector<std::uint8_t>(test::kLargeBodyBytes, 'z')) << c.path;
        } else {
            EXPECT_NE(request->error.find("larger than"), std::string::npos) << c.path << ": " << request->error;
            EXPECT_TRUE(request->bytes.empty()) << c.path;
        }
    }
}

TEST_F(HttpClientTest, TimeoutEndsASlowRequest) {
    const HttpHandle request = client_->Get(server_.Url("/slow"), 0.2);
    WaitDone(request);
    EXPECT_NE(request->error, "");
    EXPECT_EQ(request->text, "");
}

// The slow route stays silent for 2 s, then answers.
TEST_F(HttpClientTest, ASilentServerIsAbandonedButASlowAnswerCounts) {
    const auto impatient = CreateCurlHttpClient(1);
    const HttpHandle abandoned = impatient->Get(server_.Url("/slow"));
    const auto patient = CreateCurlHttpClient(4);
    const HttpHandle answered = patient->Get(server_.Url("/slow"));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(abandoned->done && answered->done) && std::chrono::steady_clock::now() < giveUp) {
        impatient->Poll();
        patient->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(abandoned->done && answered->done);
    EXPECT_NE(abandoned->error, "") << "no byte for longer than the stall time";
    EXPECT_EQ(answered->error, "");
    EXPECT_EQ(answered->text, "late");
}

TEST_F(HttpClientTest, RefusedConnectionReportsAnError) {
    // A port that was just free: bind, read its number, close.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);

    const HttpHandle request = client_->Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    WaitDone(request);
    EXPECT_NE(request->error, "");
    EXPECT_EQ(request->status, 0);
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreAccepted) {
    const std::string refused[] = {"ftp://127.0.0.1/x", "file:///etc/hostname", "gopher://127.0.0.1/", "",
                                   "127.0.0.1/text", "javascript:alert(1)", "httpx://127.0.0.1/"};
    for (const std::string& url : refused) {
        const HttpHandle request = client_->Get(url);
        EXPECT_TRUE(request->done) << "'" << url << "' must fail at once";
        EXPECT_NE(request->error, "") << url;
        EXPECT_TRUE(client_->GetBytes(url, 100)->done) << url;
        EXPECT_TRUE(client_->PostForm(url, {{"a", "b"}})->done) << url;
    }

    const HttpHandle upperCase = client_->Get("HTTP://127.0.0.1" + server_.Url("/text").substr(16));
    WaitDone(upperCase);
    EXPECT_EQ(upperCase->text, "hello, laneway");
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsRefused) {
    const HttpHandle request = client_->Get(server_.Url("/to-file"));
    WaitDone(request);
    EXPECT_NE(request->error, "");
    EXPECT_EQ(request->text, "");
}

TEST_F(HttpClientTest, DestroyedClientCancelsOutstandingRequests) {
    const HttpHandle request = client_->Get(server_.Url("/slow"));
    client_->Poll();
    client_.reset();
    EXPECT_TRUE(request->done);
    EXPECT_EQ(request->error, "cancelled");
}

TEST_F(HttpClientTest, SecretsNeverReachTheLog) {
    const auto logFile = std::filesystem::temp_directory_path() / ("laneway-http-log-" + std::to_string(::getpid()));
    SetLogFile(logFile);
    const HttpHandle posted = client_->PostForm(server_.Url("/missing"), {{"secret", "hunter2-form"}});
    const HttpHandle queried = client_->Get(server_.Url("/missing?token=hunter2-query"));
    const HttpHandle withUser = client_->Get("http://user:hunter2-user@127.0.0.1:1/");
    WaitDone(posted);
    WaitDone(queried);
    WaitDone(withUser);
    SetLogFile({});

    std::ostringstream log;
    log << std::ifstream(logFile).rdbuf();
    std::filesystem::remove(logFile);
    EXPECT_NE(log.str().find("/missing"), std::string::npos) << "failures should still be logged";
    EXPECT_EQ(log.str().find("hunter2"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace lw
