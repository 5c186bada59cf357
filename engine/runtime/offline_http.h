// The HTTP client of offline runs: every request fails at once, so headless
// runs are reproducible and never touch the network.
#pragma once

#include "engine/http/http.h"

namespace lw {

class OfflineHttpClient final : public HttpClient {
public:
    HttpHandle PostForm(const std::string&, const FormFields&, double) override { return Failed(); }
    HttpHandle Get(const std::string&, double) override { return Failed(); }
    HttpHandle GetBytes(const std::string&, std::size_t, double) override { return Failed(); }
    void Poll() override {}

private:
    static HttpHandle Failed() {
        auto r = std::make_shared<HttpRequest>();
        r->done = true;
        r->error = "offline";
        return r;
    }
};

}  // namespace lw
