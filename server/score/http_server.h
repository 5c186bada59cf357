// The HTTP front of the service on libmicrohttpd: an epoll thread pool, the
// connection and request limits, per-address rate limiting and the request log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/score/score_service.h"

namespace lw::score {

struct HttpSettings {
    std::string host = "127.0.0.1";  // IPv4 or IPv6 literal
    std::uint16_t port = 8080;       // 0 picks a free port
    unsigned threads = 0;            // 0: one per processor
    std::size_t maxBody = 16 * 1024;
    unsigned timeoutSeconds = 10;  // idle connections, and whole requests
    unsigned maxConnections = 4096;
    unsigned perAddressConnections = 64;
    double ratePerSecond = 20;  // per address; 0 disables the limit
    double rateBurst = 120;
    bool log = true;
    // PEM files; with both set the service speaks only https (GnuTLS).
    std::string tlsCertFile;
    std::string tlsKeyFile;
};

class HttpServer {
public:
    // Starts serving at once; throws std::runtime_error when it cannot listen
    // or read the TLS files.
    HttpServer(ScoreService& service, HttpSettings settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t Port() const;
    // Answers the queued posts, then closes every connection.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace lw::score
