// The HTTP client of offline runs: every request fails at once, so headless
// runs are reproducible and never touch the network.
#pragma once

#include "engine/http/http.h"

namespace lw {

class OfflineHttpClient final : public HttpClient {
public:
    HttpHandle PostForm(const std::string&, const FormFields&, double) override { return failed_; }
    HttpHandle Get(const std::string&, double) override { return failed_; }
    HttpHandle GetBytes(const std::string&, std::size_t, double) override { return failed_; }
    void Poll() override {}

private:
    // A finished request never changes, so every caller can share one and a
    // request that is sent again allocates nothing.
    static HttpHandle Failed() {
        auto r = std::make_shared<HttpRequest>();
        r->done = true;
        r->error = "offline";
        return r;
    }

    const HttpHandle failed_ = Failed();
};

}  // namespace lw
