// Non-blocking HTTP for the game: requests start at once and complete while
// the client is polled once per frame. Game code sees only this interface,
// so tests can drive it with FakeHttpClient instead of a network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lw {

// Shared state of one request, filled in by the client's Poll().
struct HttpRequest {
    bool done = false;
    std::string error;  // empty on success; set for network failures and HTTP status >= 400
    long status = 0;    // HTTP status code, 0 when no response arrived
    std::string text;   // body of Get and PostForm
    std::vector<std::uint8_t> bytes;  // body of GetBytes
};

using HttpHandle = std::shared_ptr<const HttpRequest>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Text bodies are capped too, so a wrong address cannot fill memory.
inline constexpr std::size_t kMaxTextBytes = 4 * 1024 * 1024;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Form fields are sent in the given order, URL-encoded as UTF-8.
    // `timeoutSeconds` bounds the whole request; 0 means no limit.
    virtual HttpHandle PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds = 0) = 0;
    virtual HttpHandle Get(const std::string& url, double timeoutSeconds = 0) = 0;
    // For pictures: the transfer is aborted as soon as it passes maxBytes.
    virtual HttpHandle GetBytes(const std::string& url, std::size_t maxBytes, double timeoutSeconds = 0) = 0;

    // Advances all transfers without blocking; call once per frame.
    virtual void Poll() = 0;
};

// A transfer that moves less than a byte a second for this long (connecting
// included) fails, whatever its own time limit: the server has gone silent.
inline constexpr long kStallSeconds = 60;

// libcurl-backed client. Only http:// and https:// addresses are accepted;
// others complete at once with an error. Bodies are never logged.
std::unique_ptr<HttpClient> CreateCurlHttpClient(long stallSeconds = kStallSeconds);

}  // namespace lw
