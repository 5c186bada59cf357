// A raw loopback connection, for clients that libcurl would not imitate:
// malformed framing, trickled headers, many source addresses.
#pragma once

#include <cstdint>
#include <string>

namespace lw::score::testing {

class RawClient {
public:
    // Connects to 127.0.0.1:`port` from `from` (any 127.x.y.z address).
    explicit RawClient(std::uint16_t port, const char* from = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }
    // False once the server has closed the connection.
    bool Send(const std::string& data);
    // True when the server closes the connection within `seconds`.
    bool ClosedWithin(int seconds);
    // Everything the server sends until it closes, or until `seconds` pass.
    std::string ReadUntilClosed(int seconds);
    // Without waiting: true when the server has closed the connection.
    bool ClosedNow();

private:
    int fd_;
    bool connected_ = false;
};

}  // namespace lw::score::testing
