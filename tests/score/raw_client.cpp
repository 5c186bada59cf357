// Blocking sockets with receive time-outs; nothing leaves the loopback.
#include "tests/score/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lw::score::testing {

// Makes one blocking TCP connection over IPv4 and holds its socket until destruction; a failed
// bind or connect shows only in Connected().
RawClient::RawClient(std::uint16_t port, const char* from) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The source port stays 0, so the kernel picks a free one; bind has to come before connect to
    // fix the source address.
    connected_ = bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                 connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

RawClient::~RawClient() { close(fd_); }

bool RawClient::Send(const std::string& data) {
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE, which would end the test process.
    return send(fd_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
}

bool RawClient::ClosedWithin(int seconds) {
    timeval timeout{seconds, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n == 0) return true;
        // A reset counts as closed; a time-out gives EAGAIN and so false.
        if (n < 0) return errno == ECONNRESET;
    }
}

std::string RawClient::ReadUntilClosed(int seconds) {
    timeval timeout{seconds, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string received;
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // Close, error and time-out all return what has arrived so far.
        if (n <= 0) return received;
        received.append(buffer, static_cast<std::size_t>(n));
    }
}

bool RawClient::ClosedNow() {
    char buffer[512];
    for (;;) {
        // Unread data is drained first, since the close shows only behind it; an open, empty
        // connection gives EAGAIN, so false.
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0) return true;
        if (n < 0) return errno == ECONNRESET || errno == EPIPE;
    }
}

}  // namespace lw::score::testing
