// The score server's settings for tests and benchmarks on loopback: a free
// port, no rate limit and no request log. Callers add what their case needs.
#pragma once

#include "server/score/http_server.h"

namespace lw::score {

inline HttpSettings LoopbackHttp(unsigned threads) {
    HttpSettings http;
    http.port = 0;
    http.threads = threads;
    http.ratePerSecond = 0;
    http.log = false;
    return http;
}

}  // namespace lw::score
