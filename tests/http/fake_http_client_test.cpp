// The scripted client must behave like the real one where game code can
// tell: completion only inside Poll, same form bytes, same error rules.
#include "engine/http/fake_http_client.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(FakeHttpClientTest, RecordsRequestsAndCompletesOnPoll) {
    FakeHttpClient client;
    const HttpHandle post = client.PostForm("http://scores.test/Post.php", {{"name", "a b"}, {"score", "12"}}, 10);
    const HttpHandle picture = client.GetBytes("http://scores.test/a.png", 4);

    ASSERT_EQ(client.SentRequests().size(), 2u);
    EXPECT_EQ(client.SentRequests()[0].method, "POST");
    EXPECT_EQ(client.SentRequests()[0].body, "name=a%20b&score=12");
    EXPECT_EQ(client.SentRequests()[0].timeoutSeconds, 10);
    EXPECT_EQ(client.SentRequests()[1].maxBytes, 4u);

    client.Respond(0, 200, "Done");
    client.RespondBytes(1, 200, {1, 2, 3, 4, 5});
    EXPECT_FALSE(post->done);
    client.Poll();
    EXPECT_TRUE(post->done);
    EXPECT_EQ(post->text, "Done");
    EXPECT_EQ(post->error, "");
    EXPECT_TRUE(picture->done);
    EXPECT_NE(picture->error, "") << "over the cap, as the real client";
}

TEST(FakeHttpClientTest, FailuresAndRefusedAddresses) {
    FakeHttpClient client;
    const HttpHandle failed = client.Get("http://scores.test/x");
    const HttpHandle notFound = client.Get("http://scores.test/y");
    const HttpHandle refused = client.Get("file:///etc/hostname");
    EXPECT_TRUE(refused->done);
    EXPECT_NE(refused->error, "");

    client.Fail(0, "connection refused");
    client.Respond(1, 404, "missing");
    client.Poll();
    EXPECT_EQ(failed->error, "connection refused");
    EXPECT_EQ(notFound->error, "HTTP 404");
    EXPECT_EQ(notFound->text, "missing");
}

}  // namespace
}  // namespace lw
