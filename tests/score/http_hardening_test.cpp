// The HTTP front against hostile clients on loopback: requests a proxy could
// frame or route differently are refused and closed, and trickled requests
// are cut at their deadline while real clients are served.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "server/score/http_server.h"
#include "server/score/score_service.h"
#include "tests/score/backends.h"
#include "tests/score/http_client.h"
#include "tests/score/loopback_http.h"
#include "tests/score/raw_client.h"

namespace lw::score::testing {
namespace {

// Runs a real score server on a loopback port over a fresh SQLite store and sends it malformed,
// slow and encrypted requests. SetUp opens the store once, and Start builds a service and server
// on it, so a test can restart with other settings and keep its data. Raw sockets send what
// libcurl would refuse to build, while World reads the list back through the normal client to show
// whether a post took effect.
class HttpHardeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        store = OpenSqliteStore(folder.Path() / "score.db");
        Start(Settings());
    }

    static HttpSettings Settings() {
        HttpSettings http = LoopbackHttp(2);
        // One second keeps the deadline test short: three seconds of trickling then cover three
        // deadlines.
        http.timeoutSeconds = 1;
        return http;
    }

    // A stopped server stops its service's batcher: both are made anew.
    void Start(const HttpSettings& http) {
        // The server was built on the old service, so it must go before that service is replaced
        // below.
        server.reset();
        ServiceSettings settings;
        settings.base = "/score/";
        // With no missions or challenges the offers are empty, and the constant callback keeps the
        // real date out of the results.
        service = std::make_unique<ScoreService>(*store, Offers::Parse(R"({"missionKinds": 0})"), settings,
                                                 [] { return std::int64_t{20000}; });
        server = std::make_unique<HttpServer>(*service, http);
    }

    // The port is read on each call because LoopbackHttp asks for port 0, so a restarted server
    // may get a different one.
    std::string Url(const std::string& script) const {
        return "http://127.0.0.1:" + std::to_string(server->Port()) + "/score/" + script;
    }
    HttpAnswer World() const { return PostForm(Url("GetScoreKQ.php"), {{"table", "useTravona"}, {"limit", "30"}}); }

    // Members are destroyed in reverse order: server, service, store, then the folder that holds
    // the database file. Reordering them would leave a live object using a destroyed one.
    TempFolder folder;
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<ScoreService> service;
    std::unique_ptr<HttpServer> server;
};

// A complete post that would be accepted if framed plainly. Once stored it reads back as A;Null;5,
// that is name, avatar and score.
const std::string kPost = "table=useTravona&idUser=d1&name=A&avatar=Null&score=5&country=VN&win=0&lose=0&fail=0";

TEST_F(HttpHardeningTest, AmbiguousRequestsAreRefusedAndClosed) {
    const std::string length = std::to_string(kPost.size());
    // Several cases carry the whole valid post, so a server that picked one reading of the framing
    // would store a score and fail the World check after the loop.
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"two different lengths",
         "POST /score/PostScoreKQ.php HTTP/1.1\r\nHost: x\r\nContent-Length: " + length +
             "\r\nContent-Length: 3\r\n\r\n" + kPost,
         "400"},
        {"chunked and a length",
         "POST /score/PostScoreKQ.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: " + length +
             "\r\n\r\n0\r\n\r\n",
         "400"},
        {"HTTP/1.1 without a host", "POST /score/PostScoreKQ.php HTTP/1.1\r\nContent-Length: " + length + "\r\n\r\n" + kPost,
         "400"},
        {"two hosts",
         "POST /score/PostScoreKQ.php HTTP/1.1\r\nHost: a\r\nHost: b\r\nContent-Length: " + length + "\r\n\r\n" + kPost,
         "400"},
        {"a NUL in the path",
         "POST /score/PostScoreKQ.php%00.jpg HTTP/1.1\r\nHost: x\r\nContent-Length: " + length + "\r\n\r\n" + kPost,
         "400"},
        {"an oversized chunked body",
         "POST /score/PostScoreKQ.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
             [] {
                 std::string chunks;
                 // Each chunk is 400 hex, or 1024 bytes, so twenty make 20480 bytes. No length is
                 // announced, so the server has to count while it reads.
                 for (int i = 0; i < 20; ++i) chunks += "400\r\n" + std::string(0x400, 'x') + "\r\n";
                 return chunks + "0\r\n\r\n";
             }(),
         "413"},
        {"an oversized announced body",
         "POST /score/PostScoreKQ.php HTTP/1.1\r\nHost: x\r\nContent-Length: 999999\r\n\r\n" + kPost, "413"},
    };
    for (const auto& c : cases) {
        RawClient client(server->Port());
        ASSERT_TRUE(client.Connected()) << c.what;
        client.Send(c.request);
        // Closed well before the idle timeout would end it.
        const std::string answer = client.ReadUntilClosed(3);
        // The status line is compared as a prefix, so the reason phrase after the code is free to
        // vary.
        EXPECT_TRUE(answer.starts_with(std::string("HTTP/1.1 ") + c.status)) << c.what << ":\n" << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what << ":\n" << answer;
    }
    // The script answers null for an empty list; a single applied post would give a row instead.
    EXPECT_EQ(World().body, "null") << "no refused post was applied";

    // The same post, framed plainly, is served; HTTP/1.0 needs no host.
    RawClient plain(server->Port());
    // The same body and path as above show that the refusals came from the framing and not from
    // the post itself.
    plain.Send("POST /score/PostScoreKQ.php HTTP/1.0\r\nContent-Length: " + std::to_string(kPost.size()) + "\r\n\r\n" + kPost);
    const std::string answer = plain.ReadUntilClosed(3);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200") || answer.starts_with("HTTP/1.0 200")) << answer;
    EXPECT_TRUE(answer.ends_with("Done")) << answer;
}

// Each trickled byte would reset an idle timeout; the deadline counts from
// the request's start. 500 connections from ten addresses, below the
// per-address limit, trickle one header byte every 100 ms for 3 s against a
// 1 s deadline.
TEST_F(HttpHardeningTest, TrickledRequestsAreCutAtTheirDeadlineWhileOthersAreServed) {
    // Held by pointer so that each socket stays open, in place, while the vector grows.
    std::vector<std::unique_ptr<RawClient>> tricklers;
    for (int i = 0; i < 500; ++i) {
        const std::string from = "127.0.1." + std::to_string(1 + i / 50);
        tricklers.push_back(std::make_unique<RawClient>(server->Port(), from.c_str()));
        ASSERT_TRUE(tricklers.back()->Connected()) << i;
        // Odd connections stall inside the X-Pad header, even ones inside a body. Of its 900
        // announced bytes one is sent here and about thirty more follow in three seconds, so the
        // body never completes.
        tricklers.back()->Send(i % 2 ? "POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nX-Pad: "
                                     : "POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nContent-Length: 900\r\n\r\nt");
    }
    // A kept-alive connection whose second request trickles: its deadline
    // starts again after the first answer.
    tricklers.push_back(std::make_unique<RawClient>(server->Port(), "127.0.1.11"));
    // The first body is exactly 25 bytes, so what follows limit=30 in the same send already
    // belongs to the second request.
    tricklers.back()->Send("POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nContent-Length: 25\r\n\r\n"
                           "table=useTravona&limit=30POST /score/GetScoreKQ.php HTTP/1.1\r\nHost: x\r\nX-Pad: ");
    // Written by the trickle thread alone and read after join. vector<bool> packs its flags into
    // shared words, so two threads could not safely write even different elements.
    std::vector<bool> closed(tricklers.size(), false);
    // The fatal assertions come before this point: returning from the test while the thread is
    // still joinable would end the process.
    std::thread trickle([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            for (std::size_t i = 0; i < tricklers.size(); ++i) {
                // Once a connection is marked closed it is skipped. A failed send counts as closed
                // too, which covers a close that happens between the two calls.
                if (!closed[i]) closed[i] = tricklers[i]->ClosedNow() || !tricklers[i]->Send("a");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    int served = 0;
    // These reads run on the main thread while the trickle is going, and each must get a 200 from
    // a server with two threads.
    for (int i = 0; i < 20; ++i) served += World().status == 200;
    trickle.join();
    EXPECT_EQ(served, 20);
    EXPECT_EQ(std::count(closed.begin(), closed.end(), false), 0) << "connections still open after three deadlines";
    // The addresses the tricklers held are free again.
    RawClient after(server->Port(), "127.0.1.1");
    // This address held fifty of the cut connections. The answer is null because this test posts
    // no score.
    after.Send("POST /score/GetScoreKQ.php HTTP/1.0\r\nContent-Length: 25\r\n\r\ntable=useTravona&limit=30");
    EXPECT_TRUE(after.ReadUntilClosed(3).ends_with("null"));
}

// A throw-away self-signed certificate for 127.0.0.1, made by openssl.
bool MakeCertificate(const std::filesystem::path& folder) {
    // The -nodes option leaves the key without a passphrase, so it can be loaded unattended. The
    // subjectAltName entry is needed because the client connects by IP address and checks it
    // against the certificate.
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 "
                                "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                                (folder / "key.pem").string() + " -out " + (folder / "cert.pem").string() +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST_F(HttpHardeningTest, WithACertificateTheServiceSpeaksOnlyHttps) {
    ASSERT_TRUE(MakeCertificate(folder.Path())) << "openssl could not make a certificate";
    HttpSettings http = Settings();
    http.tlsCertFile = (folder.Path() / "cert.pem").string();
    http.tlsKeyFile = (folder.Path() / "key.pem").string();
    // Replaces the plain server from SetUp; the store is still empty at this point.
    Start(http);
    // The scheme is left out so that the same address and port can be tried with both https and
    // http.
    const std::string base = "127.0.0.1:" + std::to_string(server->Port()) + "/score/";
    // The certificate is self-signed, so it serves as its own authority for the client.
    const std::string ca = http.tlsCertFile;
    EXPECT_EQ(PostBody("https://" + base + "PostScoreKQ.php", kPost, ca).body, "Done");
    EXPECT_EQ(PostForm("https://" + base + "GetScoreKQ.php", {{"table", "useTravona"}, {"limit", "30"}}, ca).body,
              "A;Null;5");
    // Status 0 means that the transfer itself failed, not that the server answered with an HTTP
    // error.
    EXPECT_EQ(PostBody("http://" + base + "GetScoreKQ.php", "table=useTravona&limit=30").status, 0) << "no plain http";
    EXPECT_EQ(PostBody("https://" + base + "GetScoreKQ.php", "table=useTravona&limit=30").status, 0)
        << "a client that does not trust the certificate gets nothing";

    http.tlsKeyFile = (folder.Path() / "missing.pem").string();
    // A key that cannot be read must stop construction, rather than leave a server running without
    // TLS.
    EXPECT_THROW(HttpServer(*service, http), std::runtime_error);
    http.tlsKeyFile.clear();
    EXPECT_THROW(HttpServer(*service, http), std::runtime_error) << "a certificate without its key";
}

}  // namespace
}  // namespace lw::score::testing
