// A scripted HttpClient for tests of game code: it records what was asked
// and completes requests only when the test says so, on the next Poll().
#pragma once

#include <optional>

#include "engine/http/http.h"

namespace lw {

class FakeHttpClient final : public HttpClient {
public:
    struct Sent {
        std::string method;  // "GET" or "POST"
        std::string url;
        std::string body;  // the encoded form, empty for GET
        std::size_t maxBytes = 0;
        double timeoutSeconds = 0;
    };

    HttpHandle PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds = 0) override;
    HttpHandle Get(const std::string& url, double timeoutSeconds = 0) override;
    HttpHandle GetBytes(const std::string& url, std::size_t maxBytes, double timeoutSeconds = 0) override;
    void Poll() override;

    const std::vector<Sent>& SentRequests() const { return sent_; }

    // Queue the outcome of request `index` (in order sent) for the next Poll().
    void Respond(std::size_t index, long status, std::string text);
    void RespondBytes(std::size_t index, long status, std::vector<std::uint8_t> bytes);
    void Fail(std::size_t index, std::string error);

private:
    HttpHandle Record(Sent sent);

    std::vector<Sent> sent_;
    std::vector<std::shared_ptr<HttpRequest>> requests_;
    std::vector<std::optional<HttpRequest>> outcomes_;
};

}  // namespace lw
